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
    return m_store.nameAt(CurrentTab);
}

bool NotesWindow::lockedBannerVisible() const
{
    return !Panel1->isHidden();
}

bool NotesWindow::toDoPanelVisible() const
{
    return !Panel6->isHidden();
}

void NotesWindow::showToDoPanel(bool on)
{
    Panel6->setVisible(on);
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
    if (const auto file = readNoteFile(path)) {
        m_encoding = file->encoding;
        return;
    }
    // Never saved over, and told now rather than when the window is first
    // shown; that load does not tell it again.
    m_unreadable = true;
    m_unreadableTold = name;
    Prompts::notice(this, unableToReadText(path), QMessageBox::Critical);
}

void NotesWindow::LoadTab(const QString &name)
{
    ensureContent();
    const QString told = std::exchange(m_unreadableTold, QString());
    // A reminder is made from a plain note only: the kinds below turn it off.
    AttachanalarmtothisTab1->setEnabled(true);
    // Autolock covers the note that was unlocked, until it is next saved.
    forgetUnlockPassword();
    // An edit still open on the old list is over: it was committed by the save.
    ToDoList->leaveList();
    RichEdit1->clear();
    m_unreadable = false;
    m_encoding = TextEncoding::Utf8;

    // Text whose save failed comes back in place of the file's.
    const auto kept = m_unsaved.constFind(name);
    const bool hasKept = kept != m_unsaved.constEnd();
    NoteKind kind = m_store.kind(name);
    if (hasKept)
        kind = startsWithToDoMarker(kept->text.left(16).toUtf8()) ? NoteKind::ToDo : NoteKind::Plain;

    if (kind != NoteKind::Plain)
        Commands->closeFindDialogs();

    // Whatever comes next, the editor leaves the list's settings behind: a
    // locked note in between must not carry them to the next plain note.
    if (toDoPanelVisible()) {
        RichEdit1->setWordWrap(WordWrapOn);
        if (UrlOn)
            setLinkHighlighting(true);
    }
    if (kind == NoteKind::Locked) {
        // Its text is not there to make a reminder of (F8 included).
        AttachanalarmtothisTab1->setEnabled(false);
        RichEdit1->setReadOnly(true);
        Panel1->show();
        Panel1->raise();
        showToDoPanel(false);
        RichEdit1->hide();
    } else {
        if (hasKept) {
            RichEdit1->setPlainText(kept->text);
            m_encoding = kept->encoding;
        } else if (kind != NoteKind::NoFile) {
            if (const auto file = readNoteFile(m_store.textPath(name))) {
                RichEdit1->setPlainText(file->text);
                m_encoding = file->encoding;
            } else {
                // Shown empty and never saved: a save would replace the
                // text that could not be read.
                m_unreadable = true;
            }
        }
        RichEdit1->setReadOnly(m_unreadable);
        Panel1->hide();
        showToDoPanel(false);
        // The kind was decided from the file's first line, as the editor now holds it.
        if (kind == NoteKind::ToDo) {
            ToDo();
            RichEdit1->hide();
        } else {
            RichEdit1->show();
        }
        if (!RichEdit1->isHidden() && isVisible())
            RichEdit1->setFocus();
    }
    RichEdit1->setModified(hasKept);
    // A note whose file could not be read has no text to lock; F11 goes
    // through the same action as the menu.
    LockUnlockTab1->setEnabled(!m_unreadable);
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
    TextEncoding used = encoding;
    NoteHistory history(m_store.notesPath());
    HistorySave keeping;
    // A note unlocked with autolock is locked again right after this save:
    // its plain text is not kept.
    if (UnlockPassword.isEmpty() || name != currentName())
        keeping.history = &history;
    if (!writeNoteKeepingHistory(m_store.textPath(name), name, text, encoding, keeping, error, &used))
        return false;
    if (keeping.historyError.isEmpty()) {
        if (keeping.history)
            m_historyFailureTold = false;
    } else if (!m_historyFailureTold) {
        m_historyFailureTold = true;
        Prompts::notice(this,
            TranslateStr(QStringLiteral("The note was saved, but its earlier text could not be kept in "
                                        "its history: %1"))
                .arg(keeping.historyError),
            QMessageBox::Warning);
    }
    m_unsaved.remove(name);
    if (name == currentName())
        m_encoding = used;
    historyNoteSaved(name);
    return true;
}

void NotesWindow::Savenote(const QString &name)
{
    // A task still being edited belongs to this note: it lands before the save.
    if (toDoPanelVisible())
        ToDoList->commitTaskEdit();
    const bool unreadable = m_unreadable && name == currentName();
    // No editor yet: nothing was typed.
    if (RichEdit1 && RichEdit1->isModified() && !unreadable) {
        const QString text = RichEdit1->noteText();
        refreshFloatingText(name, text);
        QString error;
        if (writeNote(name, text, m_encoding, &error)) {
            RichEdit1->setModified(false);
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
    if (!UnlockPassword.isEmpty() && name == currentName() && RichEdit1 && !RichEdit1->isModified()) {
        // LockTab empties UnlockPassword; the password it locks with is a
        // copy that does not share its buffer.
        QString password(UnlockPassword.constData(), UnlockPassword.size());
        LockTab(name, password, false);
        secureWipe(password);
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
    Savenote(currentName());
}

void NotesWindow::CreateTabs()
{
    if (!RichEdit1) {
        // Without the content only the current note's state follows.
        CurrentTab = std::clamp(CurrentTab, 0, std::max(0, int(m_store.count()) - 1));
        readStartNote();
        return;
    }
    // Where the strip will be, not where it is: before the first layout it
    // is still at 0, and every tab would fit 18 px later than it does.
    Panel4->rebuild(m_store.noteList(), stripLeft());
    FormResize();
    const int last = m_store.count() - 1;
    SelectCertainTab(CurrentTab < last ? CurrentTab : last, true);
    PositionTabs();
}

void NotesWindow::SelectCertainTab(int index, bool noSave)
{
    if (index < 0 || index >= m_store.count())
        return;
    ensureContent();
    if (!noSave)
        saveCurrentNote();
    Panel4->setSelected(index);
    LoadTab(m_store.nameAt(index));
    CurrentTab = index;
    FormResize();
}

void NotesWindow::PositionTabs()
{
    if (!RichEdit1)
        return;
    // The editor keeps its least height: the window grows for it.
    const int stripHeight = Panel4->labelHeight() + 2;
    const int editorHeight = height() - stripHeight - 3 - 4;
    if (editorHeight < MinEditorHeight)
        resize(width(), height() + MinEditorHeight - editorHeight);
    layoutFrame();
    FormResize();
}

void NotesWindow::layoutFrame()
{
    // Laid out whole once the content is made.
    if (!RichEdit1)
        return;
    const int w = width();
    const int h = height();
    GPanel1->setGeometry(1, 1, w - 2, h - 2);
    const int editorLeft = 16 - m_editorLeftShift;
    const int stripHeight = Panel4->labelHeight() + 2;
    const int stripTop = h - stripHeight - 3;
    const int editorWidth = std::max(1, w - editorLeft - 6);
    const int editorHeight = std::max(1, stripTop - 4);
    RichEdit1->setGeometry(editorLeft, 4, editorWidth, editorHeight);
    Shape1->setGeometry(editorLeft - 2, 2, editorWidth + 3, editorHeight + 3);
    Panel4->setGeometry(stripLeft(), stripTop, Panel4->width(), stripHeight);
    PosPanel();
}

int NotesWindow::stripLeft() const
{
    return 18 - m_editorLeftShift;
}

void NotesWindow::NextTab()
{
    SelectCertainTab(CurrentTab < m_store.count() - 1 ? CurrentTab + 1 : 0, false);
}

void NotesWindow::PrevTab()
{
    SelectCertainTab(CurrentTab > 0 ? CurrentTab - 1 : m_store.count() - 1, false);
}

void NotesWindow::runModal(QDialog *dialog)
{
    const ModalScope scope(this);
    dialog->exec();
}

void NotesWindow::CreateanewNote1Click()
{
    saveCurrentNote();
    m_store.createQuick();
    reportListError();
    CreateTabs();
    SelectCertainTab(m_store.count() - 1, false);
}

void NotesWindow::NewTab1Click()
{
    NoteNameDialog *dialog = nameDialog();
    dialog->prepareNew(NewTab1->text(), nextFreeDefaultName(m_store.noteList()));
    runModal(dialog);
}

bool NotesWindow::createNamedNote(const QString &name, bool toDo)
{
    if (m_store.contains(name))
        return false;
    saveCurrentNote();
    m_store.createNamed(name);
    reportListError();
    CreateTabs();
    SelectCertainTab(m_store.count() - 1, false);
    if (toDo) {
        RichEdit1->setPlainText(QLatin1String(ToDoMarker));
        RichEdit1->setModified(true);
        ToDo();
        RichEdit1->hide();
    }
    return true;
}

void NotesWindow::RenameTab1Click()
{
    if (lockedBannerVisible()) {
        Prompts::information(
            this, TranslateText(QStringLiteral("A locked Note cannot be renamed. Please unlock it first.")));
        return;
    }
    NoteNameDialog *dialog = nameDialog();
    dialog->prepareRename(currentName(), CurrentTab);
    runModal(dialog);
}

bool NotesWindow::renameNote(const QString &oldName, const QString &newName, int index)
{
    // The text is saved under the old name first, so that the rename moves a
    // file that holds it (or, when that save fails, the text stays kept).
    if (index == CurrentTab)
        Savenote(oldName);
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
    historyNoteRenamed(oldName, newName);
    CreateTabs();
    return true;
}

void NotesWindow::DeleteTab1Click()
{
    if (m_store.count() <= 1)
        return;
    ensureContent();
    if (lockedBannerVisible()) {
        Prompts::information(
            this, TranslateText(QStringLiteral("A locked Note cannot be deleted. Please unlock it first.")));
        return;
    }
    if (!Prompts::confirm(
            this, TranslateText(QStringLiteral("Are you sure that you want to delete the current Note?"))))
        return;
    const QString name = currentName();
    m_store.remove(CurrentTab);
    reportListError();
    // The deleted note's unsaved text goes with it, and its history.
    m_unsaved.remove(name);
    historyNoteGone(name);
    RichEdit1->setModified(false);
    CreateTabs();
}

void NotesWindow::PopupMenu3Popup()
{
    DeleteTab1->setEnabled(m_store.count() > 1);
    NoteHistory1->setEnabled(!lockedBannerVisible());
}

void NotesWindow::ArangeTabs1Click()
{
    ArrangeNotesDialog *dialog = arrangeDialog();
    dialog->setNames(m_store.noteList());
    saveCurrentNote();
    runModal(dialog);
}

void NotesWindow::AttachanalarmtothisTab1Click()
{
    // A disabled command does nothing, also by its key.
    if (!AttachanalarmtothisTab1->isEnabled())
        return;
    ensureContent();
    m_reminders->newReminder(currentName(), RichEdit1->toPlainText());
}

void NotesWindow::replaceOrder(const QStringList &names)
{
    m_store.setOrder(names);
    reportListError();
    CreateTabs();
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
    if (index != Panel4->selected()) {
        saveCurrentNote();
        Panel4->setSelected(index);
        LoadTab(m_store.nameAt(index));
        CurrentTab = index;
    }
    TabDragArmed = true;
    DragStart = globalPos;
    FormResize();
    if (button == Qt::RightButton)
        PopupMenu3->popup(globalPos);
}

void NotesWindow::tabMoved(int, Qt::MouseButtons buttons, QPoint globalPos)
{
    if (TabDragArmed && (buttons & Qt::LeftButton)
        && dragStarted(globalPos.x() - DragStart.x(), globalPos.y() - DragStart.y())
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
    TabDragArmed = true;
    emit floatMenuRequested(globalPos);
}

void NotesWindow::Panel5Click(QPoint globalPos)
{
    PopupMenu6->clear();
    for (int i : Panel4->hiddenTabs()) {
        QAction *a = PopupMenu6->addAction(m_store.nameAt(i));
        a->setCheckable(true);
        a->setChecked(i == CurrentTab);
        connect(a, &QAction::triggered, this, [this, i] { SelectCertainTab(i, false); });
    }
    QAction *spacer = PopupMenu6->addAction(QString(55, QLatin1Char(' ')));
    spacer->setVisible(false);
    PopupMenu6->popup(globalPos);
}
