#pragma once

// A program folder holding the given notes and the notes window over it,
// shown on the offscreen platform.
#include "core/ini/ini_file.h"
#include "core/text/lines.h"
#include "gui/common/prompts.h"
#include "gui/editor/note_editor.h"
#include "gui/notes/arrange_notes_dialog.h"
#include "gui/notes/note_name_dialog.h"
#include "gui/notes/tab_strip.h"
#include "gui/notes_window/notes_window.h"
#include "notes_window_inside.h"
#include "test_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct WindowFixtureOptions
{
    // The notes folder on a file system of its own that the test can make
    // read-only (see SmallTmpfs).
    bool ownNotesFileSystem = false;
};

struct WindowFixture
{
    using Options = WindowFixtureOptions;

    QTemporaryDir dir;
    std::unique_ptr<SmallTmpfs> notesFileSystem;
    std::unique_ptr<NotesWindow> w;
    std::unique_ptr<NoteNameDialog> names;
    std::unique_ptr<ArrangeNotesDialog> arrange;

    // settings: lines of Settings.ini written before the window starts.
    explicit WindowFixture(const QStringList &list = {}, const QMap<QString, QByteArray> &files = {},
        const QStringList &settings = {}, Options options = {})
    {
        if (options.ownNotesFileSystem)
            notesFileSystem = std::make_unique<SmallTmpfs>("4m", dir.filePath("Notes"));
        if (!list.isEmpty())
            writeFile(notes("Tabs.ini"), joinTextLines(list));
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(notes(it.key()), it.value());
        if (!settings.isEmpty())
            writeFile(dir.filePath("Settings.ini"), joinTextLines(settings));
        w = std::make_unique<NotesWindow>(dir.path(), nullptr, IniFile(dir.filePath("Settings.ini")));
        names = std::make_unique<NoteNameDialog>();
        arrange = std::make_unique<ArrangeNotesDialog>(QStringLiteral("Arrange Notes"));
        w->setDialogs(names.get(), arrange.get());
        w->show();
        // Shortcuts act only in the active window.
        QApplication::setActiveWindow(w.get());
        editor()->setFocus();
    }
    QString notes(const QString &file) const { return dir.filePath("Notes/" + file); }
    NoteEditor *editor() const { return inside(w).m_editor; }
    // False when the notes folder has no file system of its own (not root).
    bool setNotesReadOnly(bool readOnly)
    {
        return notesFileSystem && notesFileSystem->mounted()
            && notesFileSystem->remount(readOnly ? "ro" : "rw");
    }
    // Types at the end of the editor's text, as a user would.
    void type(const QString &text)
    {
        editor()->setFocus();
        editor()->moveCursor(QTextCursor::End);
        editor()->insertPlainText(text);
    }
    void pressTab(int i, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *tab = inside(w).m_tabStrip->tab(i);
        QTest::mousePress(tab, button, {}, QPoint(3, 3));
        QTest::mouseRelease(tab, button, {}, QPoint(3, 3));
    }
    QStringList listOnDisk() const { return splitTextLines(readFile(notes("Tabs.ini"))); }
    QStringList tabCaptions() const
    {
        QStringList out;
        for (int i = 0; i < inside(w).m_tabStrip->count(); ++i)
            out << inside(w).m_tabStrip->captionAt(i);
        return out;
    }
    // Puts text in the editor as loaded (not modified), the caret at start.
    void setText(const QString &text)
    {
        editor()->setPlainText(text);
        editor()->setModified(false);
    }
    void select(int start, int end)
    {
        QTextCursor c = editor()->textCursor();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        editor()->setTextCursor(c);
    }
};

// The texts of the boxes shown since the last call, in order (tests run
// Prompts in test mode).
inline QStringList shownTexts()
{
    QStringList out;
    for (const auto &s : Prompts::takeShown())
        out << s.text;
    return out;
}
