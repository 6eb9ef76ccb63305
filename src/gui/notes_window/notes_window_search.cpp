// The notes window's part in searching all notes and in the history of a
// note: the commands, and what the two windows ask of it.
#include "gui/notes_window/notes_window.h"

#include "core/notes/note_kind.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/editor/note_editor.h"
#include "gui/history/history_window.h"
#include "gui/search/search_window.h"
#include "gui/todo/todo_panel.h"

#include <QTextBlock>
#include <QTextCursor>

void NotesWindow::searchAllNotes()
{
    if (!m_searchWindow)
        m_searchWindow = std::make_unique<SearchWindow>(static_cast<SearchHost *>(this));
    m_searchWindow->open();
}

void NotesWindow::showNoteHistory()
{
    if (lockedBannerVisible()) {
        Prompts::information(this, translateCaption(QStringLiteral("A locked Note keeps no history.")));
        return;
    }
    // The text on screen is saved first: it is the note's present, and the
    // text it replaces becomes the newest version.
    saveCurrentNote();
    if (!m_historyWindow)
        m_historyWindow = std::make_unique<HistoryWindow>(static_cast<HistoryHost *>(this));
    m_historyWindow->showNote(currentName());
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

QString NotesWindow::notesFolder() const
{
    return m_store.notesPath();
}

QStringList NotesWindow::noteNames() const
{
    return m_store.noteList();
}

void NotesWindow::showNoteAt(const QString &name, int line, int column, int length)
{
    const int index = m_store.indexOf(name);
    if (index < 0)
        return;
    showNotes();
    if (index != m_currentTab)
        selectNote(index, false);
    if (toDoPanelVisible()) {
        // Line k of a to-do list is its row k - 1.
        m_todoPanel->selectRow(line - 1);
    } else if (!m_editor->isHidden()) {
        const QTextBlock block = m_editor->document()->findBlockByNumber(line);
        if (!block.isValid())
            return;
        const int start = block.position() + std::clamp(column, 0, block.length() - 1);
        const int end = std::min(start + std::max(length, 0), block.position() + block.length() - 1);
        QTextCursor c = m_editor->textCursor();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(c);
        m_editor->centerCursor();
        m_editor->setFocus();
    }
    activateWindow();
}

bool NotesWindow::restoreNoteText(const QString &name, const QString &text)
{
    const int index = m_store.indexOf(name);
    if (index < 0)
        return false;
    ensureContent();
    if (index != m_currentTab)
        selectNote(index, false);
    if (lockedBannerVisible() || m_unreadable) {
        Prompts::error(this, translateCaption(QStringLiteral("This Note cannot take an earlier text now.")));
        return false;
    }
    // One edit on the editor's undo stack: Undo brings the replaced text back.
    QTextCursor c(m_editor->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(text);
    c.endEditBlock();
    m_editor->setModified(true);
    // The text decides the view, as when the note is loaded.
    const bool toDo = startsWithToDoMarker(text.left(16).toUtf8());
    if (toDo) {
        m_todoPanel->leaveList();
        showToDoList();
        m_editor->hide();
    } else if (toDoPanelVisible()) {
        m_todoPanel->leaveList();
        showToDoPanel(false);
        m_editor->show();
    }
    saveNote(name);
    return true;
}

// The search window too drops what it read when a note is renamed, deleted
// or locked: it would show a locked note's text, or a name that is gone.
void NotesWindow::historyNoteRenamed(const QString &oldName, const QString &newName)
{
    if (m_searchWindow)
        m_searchWindow->notesChanged();
    if (m_historyWindow)
        m_historyWindow->noteRenamed(oldName, newName);
}

void NotesWindow::historyNoteGone(const QString &name)
{
    if (m_searchWindow)
        m_searchWindow->notesChanged();
    if (m_historyWindow)
        m_historyWindow->noteGone(name);
}

void NotesWindow::historyNoteSaved(const QString &name)
{
    if (m_historyWindow && m_historyWindow->isVisible() && m_historyWindow->noteName() == name)
        m_historyWindow->refresh();
}
