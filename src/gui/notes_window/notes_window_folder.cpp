// The notes window in a notes folder that others write to as well (a sync
// engine, another copy of the program, quillmere-tool): watching it, taking
// in what changed there, and never writing over a text changed there unseen.
#include "gui/notes_window/notes_window.h"
#include "gui/notes_window/notes_window_util.h"

#include "core/history/note_history.h"
#include "core/locking/secure_wipe.h"
#include "core/notes/note_kind.h"
#include "core/notes/note_text.h"
#include "core/notes/shared_folder.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/editor/note_editor.h"
#include "gui/floating/floating_note_window.h"
#include "gui/notes/tab_strip.h"

#include <QDateTime>
#include <QDir>
#include <QFileSystemWatcher>
#include <QScrollBar>
#include <QSysInfo>
#include <QTimer>

using namespace mainwindow;

void NotesWindow::startWatchingFolder()
{
    if (m_folderWatch)
        return;
    m_folderWatch = new QFileSystemWatcher(this);
    // A sync engine writes a file as a temporary one and renames it: one
    // look after the burst settles, not one per step. No timer runs while
    // nothing changes.
    m_folderSettle = new QTimer(this);
    m_folderSettle->setSingleShot(true);
    m_folderSettle->setInterval(250);
    connect(m_folderSettle, &QTimer::timeout, this, &NotesWindow::takeInFolderChanges);
    connect(
        m_folderWatch, &QFileSystemWatcher::directoryChanged, m_folderSettle, qOverload<>(&QTimer::start));
    connect(m_folderWatch, &QFileSystemWatcher::fileChanged, m_folderSettle, qOverload<>(&QTimer::start));
    m_folderWatch->addPath(m_store.notesPath());
    watchShownNoteFile();
    // What is unlisted now was left so here; what arrives later is listed.
    m_store.listArrivedFiles();
    tellConflictCopies(m_store.noteList());
    takeInListConflictCopies();
}

void NotesWindow::watchShownNoteFile()
{
    if (!m_folderWatch)
        return;
    // A file written in place does not change its folder: the shown note's
    // file and the list are watched themselves.
    const QStringList files = m_folderWatch->files();
    if (!files.isEmpty())
        m_folderWatch->removePaths(files);
    QStringList wanted { tabsFilePath(m_store.notesPath()) };
    const QString shown = m_store.textPath(currentName());
    if (QFileInfo::exists(shown))
        wanted << shown;
    m_folderWatch->addPaths(wanted);
}

bool NotesWindow::noteHeldUnsaved(const QString &name) const
{
    return m_unsaved.contains(name) || (name == currentName() && m_editor && m_editor->isModified());
}

void NotesWindow::takeInFolderChanges()
{
    if (m_destroying)
        return;
    const QString current = currentName();
    const QStringList before = m_store.noteList();
    const ListMerge merge = m_store.mergeFromDisk();
    const QStringList arrived = m_store.listArrivedFiles();
    if (m_store.noteList() != before) {
        tellConflictCopies(merge.added + arrived);
        const int index = m_store.indexOf(current);
        if (index >= 0) {
            m_currentTab = index;
            if (m_editor) {
                m_tabStrip->rebuild(m_store.noteList(), stripLeft());
                m_tabStrip->setSelected(index);
                applyTabOverflow();
            }
        } else {
            // The shown note was deleted elsewhere, its file too, and held
            // nothing unsaved here.
            m_currentTab = std::min(m_currentTab, int(m_store.count()) - 1);
            rebuildTabs();
        }
    }
    takeInListConflictCopies();
    takeInShownNoteChange();
    // Notes on the desktop show their file as it is now, unless being edited.
    for (FloatingNoteWindow *w : floatingWindows())
        if (!w->isEditing())
            w->reloadFromFile();
    watchShownNoteFile();
}

void NotesWindow::takeInShownNoteChange()
{
    const QString name = currentName();
    // Locked or unlocked elsewhere: shown as it is now, unless text typed
    // here waits for its save. The locked file itself is never opened here.
    if (m_editor && !noteHeldUnsaved(name)
        && (m_store.kind(name) == NoteKind::Locked) != lockedBannerVisible()) {
        loadNote(name);
        return;
    }
    const auto known = m_loadedStamps.constFind(name);
    if (!m_editor || known == m_loadedStamps.constEnd())
        return;
    const QString path = m_store.textPath(name);
    DiskStamp now;
    switch (compareWithDisk(*known, path, &now)) {
    case DiskChange::Same:
        m_loadedStamps.insert(name, now);
        return;
    case DiskChange::Gone:
        if (m_store.kind(name) == NoteKind::Locked) {
            // Locked elsewhere: the text is not here any more.
            if (!noteHeldUnsaved(name))
                loadNote(name);
            return;
        }
        // Deleted elsewhere while shown: the text stays, and the next save
        // puts the file back.
        m_loadedStamps.insert(name, now);
        if (!m_unreadable && !m_editor->isModified()) {
            m_editor->setModified(true);
            Prompts::notice(this,
                translateCaption(QStringLiteral("The file of the note \"%1\" was deleted by another program. "
                                                "Its text stays here and is saved again."))
                    .arg(name),
                QMessageBox::Warning);
        }
        return;
    case DiskChange::Changed:
        break;
    }
    // Typed here and not saved yet: nothing is replaced now; the save finds
    // the file changed and keeps both texts.
    if (noteHeldUnsaved(name))
        return;
    reloadShownNoteKeepingPlace(name);
}

void NotesWindow::reloadShownNoteKeepingPlace(const QString &name)
{
    const int cursor = m_editor->textCursor().position();
    const int anchor = m_editor->textCursor().anchor();
    const int scroll = m_editor->verticalScrollBar()->value();
    // The text being replaced is kept among the note's versions.
    const QString replaced = m_editor->noteText();
    if (!replaced.isEmpty()) {
        NoteHistory(m_store.notesPath())
            .keep(name, noteFileBytesFromText(replaced, m_encoding), QDateTime::currentDateTimeUtc());
    }
    loadNote(name);
    if (m_editor->isHidden())
        return;
    QTextCursor c = m_editor->textCursor();
    const int end = m_editor->document()->characterCount() - 1;
    c.setPosition(std::min(anchor, end));
    c.setPosition(std::min(cursor, end), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
    m_editor->verticalScrollBar()->setValue(scroll);
}

bool NotesWindow::changedElsewhere(const QString &name) const
{
    const auto known = m_loadedStamps.constFind(name);
    return known != m_loadedStamps.constEnd()
        && compareWithDisk(*known, m_store.textPath(name)) == DiskChange::Changed;
}

bool NotesWindow::saveAsConflictNote(
    const QString &name, const QString &text, TextEncoding encoding, QString *error)
{
    auto taken = [this](const QString &candidate) {
        return m_store.contains(candidate) || QFileInfo::exists(m_store.textPath(candidate))
            || QFileInfo::exists(m_store.lockedPath(candidate));
    };
    const QString conflict
        = conflictNoteName(name, QSysInfo::machineHostName(), QDateTime::currentDateTime(), taken);
    if (!writeNoteTextFile(m_store.textPath(conflict), text, encoding, error))
        return false;
    const QString shown = currentName();
    m_store.listBeside(name, conflict);
    reportListError();
    m_unsaved.remove(name);
    m_loadedStamps.remove(name);
    // The strip is made again once the event that led here is over: a save
    // may come from a press on one of its tabs.
    if (m_editor)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_editor || m_destroying)
                    return;
                m_tabStrip->rebuild(m_store.noteList(), stripLeft());
                m_tabStrip->setSelected(m_currentTab);
                applyTabOverflow();
            },
            Qt::QueuedConnection);
    // The tab index is the list's: the note shown keeps its name.
    m_currentTab = std::max(0, m_store.indexOf(shown));
    if (name == currentName() && m_editor) {
        // The note shows the text its file holds now, the other one.
        m_editor->setModified(false);
        loadNote(name);
        m_tabStrip->setSelected(m_currentTab);
        applyTabOverflow();
    }
    if (const auto other = readNoteTextFile(m_store.textPath(name)))
        refreshFloatingText(name, *other);
    Prompts::notice(this,
        translateCaption(
            QStringLiteral("The note \"%1\" was changed by another program or on another machine "
                           "while you edited it here. It keeps the other text; what you typed here "
                           "was saved as the note \"%2\" beside it."))
            .arg(name, conflict),
        QMessageBox::Warning);
    return true;
}

void NotesWindow::takeInListConflictCopies()
{
    const QStringList lists = QDir(m_store.notesPath())
                                  .entryList({ QStringLiteral("Tabs*.ini"), QStringLiteral("tabs*.ini") },
                                      QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : lists) {
        const auto copy = parseConflictCopy(file);
        if (!copy || !copy->isList || m_toldConflictCopies.contains(file))
            continue;
        m_toldConflictCopies.insert(file);
        // The notes only that list named, whose files are here, are listed:
        // nothing the other side made stays out of sight.
        QStringList added;
        for (const QString &name : readNoteList(QDir(m_store.notesPath()).filePath(file)))
            if (m_store.kind(name) != NoteKind::NoFile && m_store.appendName(name))
                added << name;
        if (!added.isEmpty() && m_editor) {
            m_tabStrip->rebuild(m_store.noteList(), stripLeft());
            m_tabStrip->setSelected(m_currentTab);
            applyTabOverflow();
        }
        Prompts::notice(this,
            translateCaption(QStringLiteral("%1 — conflict copy from %2: a sync engine kept a second list of "
                                            "notes as %3. Notes only it named were added to the tabs: %4. "
                                            "Quillmere never deletes it."))
                .arg(copy->original, copy->from, file,
                    added.isEmpty() ? translateCaption(QStringLiteral("none"))
                                    : added.join(QStringLiteral(", "))),
            QMessageBox::Information);
    }
}

void NotesWindow::tellConflictCopies(const QStringList &names)
{
    for (const QString &name : names) {
        for (const QString &ext : { QStringLiteral(".txt"), QStringLiteral(".qmk") }) {
            const auto copy = parseConflictCopy(name + ext);
            if (!copy || m_toldConflictCopies.contains(name))
                continue;
            m_toldConflictCopies.insert(name);
            Prompts::notice(this,
                translateCaption(
                    QStringLiteral("%1 — conflict copy from %2: a sync engine could not merge two "
                                   "texts of the note and kept this one as the note \"%3\". Open "
                                   "both and merge them by hand; Quillmere never deletes it."))
                    .arg(copy->original, copy->from, name),
                QMessageBox::Information);
            break;
        }
    }
}
