// The notes window's notes and tabs: loading, saving, creating, renaming,
// deleting and reordering notes, and the tab gestures.
#include "gui/notes_window/notes_window.h"
#include "gui/notes_window/notes_window_util.h"

#include "core/history/note_history.h"
#include "core/io/file_messages.h"
#include "core/locking/secure_wipe.h"
#include "core/notes/note_kind.h"
#include "core/notes/note_names.h"
#include "core/notes/note_text.h"
#include "core/shell/frame_rules.h"
#include "gui/common/modal_scope.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/editor/editor_menu.h"
#include "gui/editor/note_editor.h"
#include "gui/notes/arrange_notes_dialog.h"
#include "gui/notes/note_name_dialog.h"
#include "gui/notes/tab_strip.h"
#include "gui/reminders/reminder_centre.h"
#include "gui/todo/todo_panel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <utility>

using namespace mainwindow;

QString NotesWindow::currentName() const
{
    return m_store.nameAt(m_currentTab);
}

bool NotesWindow::lockedBannerVisible() const
{
    return !m_lockedBanner->isHidden();
}

bool NotesWindow::toDoPanelVisible() const
{
    return !m_todoArea->isHidden();
}

void NotesWindow::showToDoPanel(bool on)
{
    m_todoArea->setVisible(on);
}

void NotesWindow::readStartNote()
{
    const QString name = currentName();
    m_unreadable = false;
    m_encoding = TextEncoding::Utf8;
    if (const auto kept = m_unsaved.constFind(name); kept != m_unsaved.constEnd()) {
        m_encoding = kept->encoding;
        return;
    }
    const NoteKind kind = m_store.kind(name);
    if (name.isEmpty() || kind == NoteKind::Locked || kind == NoteKind::NoFile)
        return;
    const QString path = m_store.textPath(name);
    if (auto file = readNoteFile(path)) {
        m_encoding = file->encoding;
        secureWipe(file->text);
        return;
    }
    // Never saved over, and told now rather than when the window is first
    // shown; that load does not tell it again.
    m_unreadable = true;
    m_unreadableTold = name;
    Prompts::notice(this, unableToReadText(path), QMessageBox::Critical);
}

void NotesWindow::loadNote(const QString &name)
{
    ensureContent();
    const QString told = std::exchange(m_unreadableTold, QString());
    // A reminder is made from a plain note only: the kinds below turn it off.
    m_newReminderAction->setEnabled(true);
    // Autolock covers the note that was unlocked, until it is next saved.
    forgetUnlockPassword();
    // An edit still open on the old list is over: it was committed by the save.
    m_todoPanel->leaveList();
    m_editor->clear();
    m_unreadable = false;
    m_encoding = TextEncoding::Utf8;
    // What was read is remembered for the shown note and for texts kept
    // unsaved: the notes a save may write.
    for (const QString &held : m_loadedStamps.keys())
        if (!m_unsaved.contains(held))
            m_loadedStamps.remove(held);

    // Text whose save failed comes back in place of the file's.
    const auto kept = m_unsaved.constFind(name);
    const bool hasKept = kept != m_unsaved.constEnd();
    NoteKind kind = m_store.kind(name);
    if (hasKept)
        kind = startsWithToDoMarker(kept->text.left(16).toUtf8()) ? NoteKind::ToDo : NoteKind::Plain;

    if (kind != NoteKind::Plain)
        m_editorMenu->closeFindDialogs();

    // Whatever comes next, the editor leaves the list's settings behind: a
    // locked note in between must not carry them to the next plain note.
    if (toDoPanelVisible()) {
        m_editor->setWordWrap(m_wordWrap);
        if (m_linkHighlighting)
            setLinkHighlighting(true);
    }
    if (kind == NoteKind::Locked) {
        // Its text is not there to make a reminder of (F8 included).
        m_newReminderAction->setEnabled(false);
        m_editor->setReadOnly(true);
        m_lockedBanner->show();
        m_lockedBanner->raise();
        showToDoPanel(false);
        m_editor->hide();
    } else {
        if (hasKept) {
            m_editor->setPlainText(kept->text);
            m_encoding = kept->encoding;
        } else if (kind == NoteKind::NoFile) {
            m_loadedStamps.insert(name, DiskStamp {});
        } else {
            DiskStamp stamp;
            if (auto file = readNoteFile(m_store.textPath(name), &stamp)) {
                m_loadedStamps.insert(name, stamp);
                m_editor->setPlainText(file->text);
                m_encoding = file->encoding;
                // The editor has its own copy now; this one does not stay
                // behind in freed memory (shared, it is the editor's).
                if (file->text.isDetached())
                    secureWipe(file->text);
            } else {
                // Shown empty and never saved: a save would replace the
                // text that could not be read.
                m_unreadable = true;
            }
        }
        m_editor->setReadOnly(m_unreadable);
        m_lockedBanner->hide();
        showToDoPanel(false);
        // The kind was decided from the file's first line, as the editor now holds it.
        if (kind == NoteKind::ToDo) {
            showToDoList();
            m_editor->hide();
        } else {
            m_editor->show();
        }
        if (!m_editor->isHidden() && isVisible())
            m_editor->setFocus();
    }
    m_editor->setModified(hasKept);
    // A note whose file could not be read has no text to lock; F11 goes
    // through the same action as the menu.
    m_lockUnlockAction->setEnabled(!m_unreadable);
    watchShownNoteFile();
    if (m_unreadable && name != told) {
        const QString message = unableToReadText(m_store.textPath(name));
        // At start-up the box must not hold the tray up.
        if (isVisible())
            Prompts::error(this, message);
        else
            Prompts::notice(this, message, QMessageBox::Critical);
    }
}

bool NotesWindow::writeNote(const QString &name, const QString &text, TextEncoding encoding, QString *error)
{
    // Never over a text written elsewhere since this one was read: both stay.
    if (changedElsewhere(name))
        return saveAsConflictNote(name, text, encoding, error);
    TextEncoding used = encoding;
    NoteHistory history(m_store.notesPath());
    HistorySave keeping;
    // A note unlocked with autolock is locked again right after this save:
    // its plain text is not kept.
    if (m_unlockPassword.isEmpty() || name != currentName())
        keeping.history = &history;
    if (!writeNoteKeepingHistory(m_store.textPath(name), name, text, encoding, keeping, error, &used))
        return false;
    if (keeping.historyError.isEmpty()) {
        if (keeping.history)
            m_historyFailureTold = false;
    } else if (!m_historyFailureTold) {
        m_historyFailureTold = true;
        Prompts::notice(this,
            translateCaption(QStringLiteral("The note was saved, but its earlier text could not be kept in "
                                            "its history: %1"))
                .arg(keeping.historyError),
            QMessageBox::Warning);
    }
    m_unsaved.remove(name);
    if (name == currentName()) {
        m_encoding = used;
        m_loadedStamps.insert(name, keeping.written);
    } else {
        m_loadedStamps.remove(name);
    }
    historyNoteSaved(name);
    return true;
}

void NotesWindow::saveNote(const QString &name)
{
    // A task still being edited belongs to this note: it lands before the save.
    if (toDoPanelVisible())
        m_todoPanel->commitTaskEdit();
    const bool unreadable = m_unreadable && name == currentName();
    // No editor yet: nothing was typed.
    QString text;
    if (m_editor && m_editor->isModified() && !unreadable) {
        text = m_editor->noteText();
        refreshFloatingText(name, text);
        QString error;
        if (writeNote(name, text, m_encoding, &error)) {
            m_editor->setModified(false);
        } else {
            // The text is kept: in the editor, still modified, and in memory
            // for when the user leaves the note and comes back. The next
            // save writes it. One message per failure: the same text failing
            // again (nothing typed since) was reported already.
            const auto kept = m_unsaved.constFind(name);
            const bool reported = kept != m_unsaved.constEnd() && kept->text == text;
            m_unsaved.insert(name, { text, m_encoding });
            if (!reported)
                Prompts::error(this, error);
        }
    }
    retryUnsaved(name);
    // Autolock: the note unlocked with it is locked again, under the same
    // password, now that its text is on disk. Not when the save failed: the
    // kept password locks it at the next save that succeeds.
    if (!m_unlockPassword.isEmpty() && name == currentName() && m_editor && !m_editor->isModified()) {
        // lockNote empties m_unlockPassword; the password it locks with is a
        // copy that does not share its buffer.
        QString password(m_unlockPassword.constData(), m_unlockPassword.size());
        lockNote(name, password, false, m_unlockFormat);
        secureWipe(password);
        // The copy of the text just saved goes with the plain file. Its
        // floating windows, which shared it, were closed by the lock.
        if (!m_unsaved.contains(name))
            secureWipe(text);
    }
}

void NotesWindow::retryUnsaved(const QString &skip)
{
    const QStringList names = m_unsaved.keys();
    for (const QString &name : names) {
        if (name == skip)
            continue;
        const KeptText kept = m_unsaved.value(name);
        // Reported when it first failed; a repeat failure says nothing.
        writeNote(name, kept.text, kept.encoding, nullptr);
    }
}

QList<NotesWindow::KeptNote> NotesWindow::unsavedNotes() const
{
    QList<KeptNote> out;
    // In list order, so a recovery file reads like the tabs.
    for (const QString &name : m_store.noteList())
        if (const auto it = m_unsaved.constFind(name); it != m_unsaved.constEnd())
            out.append({ name, it->text });
    for (auto it = m_unsaved.constBegin(); it != m_unsaved.constEnd(); ++it)
        if (!m_store.containsExactly(it.key()))
            out.append({ it.key(), it->text });
    return out;
}

void NotesWindow::saveCurrentNote()
{
    if (m_destroying)
        return;
    saveNote(currentName());
}

void NotesWindow::rebuildTabs()
{
    if (!m_editor) {
        // Without the content only the current note's state follows.
        m_currentTab = std::clamp(m_currentTab, 0, std::max(0, int(m_store.count()) - 1));
        readStartNote();
        return;
    }
    // Where the strip will be, not where it is: before the first layout it
    // is still at 0, and every tab would fit 18 px later than it does.
    m_tabStrip->rebuild(m_store.noteList(), stripLeft());
    applyTabOverflow();
    const int last = m_store.count() - 1;
    selectNote(m_currentTab < last ? m_currentTab : last, true);
    fitEditorAboveTabs();
}

void NotesWindow::selectNote(int index, bool noSave)
{
    if (index < 0 || index >= m_store.count())
        return;
    ensureContent();
    if (!noSave) {
        // A save may list a conflict note beside the note: the index is
        // looked up again by name.
        const QString target = m_store.nameAt(index);
        saveCurrentNote();
        index = std::max(0, m_store.indexOf(target));
    }
    m_tabStrip->setSelected(index);
    loadNote(m_store.nameAt(index));
    m_currentTab = index;
    applyTabOverflow();
}

void NotesWindow::fitEditorAboveTabs()
{
    if (!m_editor)
        return;
    // The editor keeps its least height: the window grows for it.
    const int stripHeight = m_tabStrip->labelHeight() + 2;
    const int editorHeight = height() - stripHeight - 3 - 4;
    if (editorHeight < MinEditorHeight)
        resize(width(), height() + MinEditorHeight - editorHeight);
    layoutFrame();
    applyTabOverflow();
}

void NotesWindow::layoutFrame()
{
    // Laid out whole once the content is made.
    if (!m_editor)
        return;
    const int w = width();
    const int h = height();
    m_background->setGeometry(1, 1, w - 2, h - 2);
    const int editorLeft = 16 - m_editorLeftShift;
    const int stripHeight = m_tabStrip->labelHeight() + 2;
    const int stripTop = h - stripHeight - 3;
    const int editorWidth = std::max(1, w - editorLeft - 6);
    const int editorHeight = std::max(1, stripTop - 4);
    m_editor->setGeometry(editorLeft, 4, editorWidth, editorHeight);
    m_editorFrame->setGeometry(editorLeft - 2, 2, editorWidth + 3, editorHeight + 3);
    m_tabStrip->setGeometry(stripLeft(), stripTop, m_tabStrip->width(), stripHeight);
    placeOverEditor();
}

int NotesWindow::stripLeft() const
{
    return 18 - m_editorLeftShift;
}

void NotesWindow::nextNote()
{
    selectNote(m_currentTab < m_store.count() - 1 ? m_currentTab + 1 : 0, false);
}

void NotesWindow::previousNote()
{
    selectNote(m_currentTab > 0 ? m_currentTab - 1 : m_store.count() - 1, false);
}

void NotesWindow::runModal(QDialog *dialog)
{
    const ModalScope scope(this);
    dialog->exec();
}

void NotesWindow::createQuickNote()
{
    saveCurrentNote();
    m_store.createQuick();
    reportListError();
    rebuildTabs();
    selectNote(m_store.count() - 1, false);
}

void NotesWindow::newNote()
{
    NoteNameDialog *dialog = nameDialog();
    dialog->prepareNew(m_newNoteAction->text(), nextFreeDefaultName(m_store.noteList()));
    runModal(dialog);
}

bool NotesWindow::createNamedNote(const QString &name, bool toDo)
{
    if (m_store.contains(name))
        return false;
    saveCurrentNote();
    m_store.createNamed(name);
    reportListError();
    rebuildTabs();
    selectNote(m_store.count() - 1, false);
    if (toDo) {
        m_editor->setPlainText(QLatin1String(ToDoMarker));
        m_editor->setModified(true);
        showToDoList();
        m_editor->hide();
    }
    return true;
}

void NotesWindow::renameCurrentNote()
{
    if (lockedBannerVisible()) {
        Prompts::information(
            this, translateText(QStringLiteral("A locked Note cannot be renamed. Please unlock it first.")));
        return;
    }
    NoteNameDialog *dialog = nameDialog();
    dialog->prepareRename(currentName(), m_currentTab);
    runModal(dialog);
}

bool NotesWindow::renameNote(const QString &oldName, const QString &newName, int index)
{
    // The text is saved under the old name first, so that the rename moves a
    // file that holds it (or, when that save fails, the text stays kept).
    if (index == m_currentTab)
        saveNote(oldName);
    QString error;
    switch (m_store.rename(index, newName, &error)) {
    case NoteStore::RenameResult::Clash:
        return false;
    case NoteStore::RenameResult::Failed:
        // All or nothing: the note keeps its name, its file and its text.
        Prompts::error(this, error);
        return true;
    case NoteStore::RenameResult::Renamed:
        break;
    }
    reportListError();
    // Text the save above could not write follows the note to its new name.
    if (m_unsaved.contains(oldName))
        m_unsaved.insert(newName, m_unsaved.take(oldName));
    if (m_loadedStamps.contains(oldName))
        m_loadedStamps.insert(newName, m_loadedStamps.take(oldName));
    historyNoteRenamed(oldName, newName);
    rebuildTabs();
    return true;
}

void NotesWindow::deleteCurrentNote()
{
    if (m_store.count() <= 1)
        return;
    ensureContent();
    if (lockedBannerVisible()) {
        Prompts::information(
            this, translateText(QStringLiteral("A locked Note cannot be deleted. Please unlock it first.")));
        return;
    }
    if (!Prompts::confirm(
            this, translateText(QStringLiteral("Are you sure that you want to delete the current Note?"))))
        return;
    const QString name = currentName();
    m_store.remove(m_currentTab);
    reportListError();
    // The deleted note's unsaved text goes with it, and its history.
    m_unsaved.remove(name);
    m_loadedStamps.remove(name);
    historyNoteGone(name);
    m_editor->setModified(false);
    rebuildTabs();
}

void NotesWindow::prepareNoteMenu()
{
    m_deleteNoteAction->setEnabled(m_store.count() > 1);
    m_noteHistoryAction->setEnabled(!lockedBannerVisible());
}

void NotesWindow::arrangeNotes()
{
    ArrangeNotesDialog *dialog = arrangeDialog();
    dialog->setNames(m_store.noteList());
    saveCurrentNote();
    runModal(dialog);
}

void NotesWindow::newReminderFromNote()
{
    // A disabled command does nothing, also by its key.
    if (!m_newReminderAction->isEnabled())
        return;
    ensureContent();
    m_reminders->newReminder(currentName(), m_editor->toPlainText());
}

void NotesWindow::replaceOrder(const QStringList &names)
{
    m_store.setOrder(names);
    reportListError();
    rebuildTabs();
}

void NotesWindow::reportListError()
{
    // The change stays in memory and reaches the file with the next
    // rewrite; the user hears of each failed write once, when it happens.
    if (!m_store.listError().isEmpty())
        Prompts::error(this, m_store.listError());
}

void NotesWindow::tabPressed(int index, Qt::MouseButton button, QPoint globalPos)
{
    if (index != m_tabStrip->selected()) {
        const QString target = m_store.nameAt(index);
        saveCurrentNote();
        index = std::max(0, m_store.indexOf(target));
        m_tabStrip->setSelected(index);
        loadNote(m_store.nameAt(index));
        m_currentTab = index;
    }
    m_tabDragArmed = true;
    m_tabDragStart = globalPos;
    applyTabOverflow();
    if (button == Qt::RightButton)
        m_noteMenu->popup(globalPos);
}

void NotesWindow::tabMoved(int, Qt::MouseButtons buttons, QPoint globalPos)
{
    if (m_tabDragArmed && (buttons & Qt::LeftButton)
        && dragStarted(globalPos.x() - m_tabDragStart.x(), globalPos.y() - m_tabDragStart.y())
        && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
}

void NotesWindow::tabReleased(int, Qt::MouseButton, QPoint globalPos)
{
    if (!QApplication::overrideCursor())
        return;
    QApplication::restoreOverrideCursor();
    // The dragged tab is the current note: pressing it selected it.
    if (floatRefusal(currentName()))
        return;
    m_tabDragArmed = true;
    emit floatMenuRequested(globalPos);
}

void NotesWindow::showOverflowMenu(QPoint globalPos)
{
    m_overflowMenu->clear();
    for (int i : m_tabStrip->hiddenTabs()) {
        QAction *a = m_overflowMenu->addAction(m_store.nameAt(i));
        a->setCheckable(true);
        a->setChecked(i == m_currentTab);
        connect(a, &QAction::triggered, this, [this, i] { selectNote(i, false); });
    }
    QAction *spacer = m_overflowMenu->addAction(QString(55, QLatin1Char(' ')));
    spacer->setVisible(false);
    m_overflowMenu->popup(globalPos);
}
