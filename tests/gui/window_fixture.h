#pragma once

// A program folder holding the given notes and the notes window over it,
// shown on the offscreen platform.
#include "app/main_window.h"
#include "editor/note_editor.h"
#include "test_files.h"
#include "text/lines.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>


struct WindowFixture
{
    QTemporaryDir dir;
    std::unique_ptr<TForm1> w;

    // settings: lines of Settings.ini written before the window starts.
    explicit WindowFixture(const QStringList &list = {}, const QMap<QString, QByteArray> &files = {},
                           const QStringList &settings = {})
    {
        if (!list.isEmpty())
            writeFile(notes("Tabs.ini"), joinTextLines(list));
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(notes(it.key()), it.value());
        if (!settings.isEmpty())
            writeFile(dir.filePath("Settings.ini"), joinTextLines(settings));
        w = std::make_unique<TForm1>(dir.path(), nullptr);
        w->show();
        // Shortcuts act only in the active window.
        QApplication::setActiveWindow(w.get());
        editor()->setFocus();
    }
    QString notes(const QString &file) const { return dir.filePath("Notes/" + file); }
    NoteEditor *editor() const { return w->RichEdit1; }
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
