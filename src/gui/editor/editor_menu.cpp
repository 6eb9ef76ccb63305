/*
 * Builds the notes editor's context menu and carries out its commands. The constructor makes one
 * QAction per command through a local helper and registers the actions that have shortcuts on the
 * editor. It then lays the actions out in File and Insert submenus and separated groups, with the
 * caller's word-wrap action among them. A right-click goes first to EditorLinks, and the menu pops
 * up only when that declines; prepareEditorMenu refreshes the enabling just before each showing.
 * Find commands are forwarded to FindReplace, while file transfer and printing run their dialogs
 * inside framed so that one ModalHost scope spans the whole dialog.
 */
#include "gui/editor/editor_menu.h"

#include "core/editor/date_stamp.h"
#include "gui/common/modal_scope.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/editor/editor_links.h"
#include "gui/editor/find_dialog.h"
#include "gui/editor/find_replace.h"
#include "gui/editor/note_editor.h"
#include "gui/editor/note_printer.h"
#include "gui/editor/text_file_transfer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>

namespace {

// A menu caption without its "...": the caption of the dialog it opens.
QString dialogCaption(const QAction *item)
{
    // The action's text is already translated, so this follows the menu as shown: "Import from
    // Text File..." gives "Import from Text File", and a caption without the trailing dots comes
    // back whole.
    QString caption = item->text();
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption;
}

} // namespace

// The scope is constructed before f runs and destroyed after f returns, so it brackets the whole
// dialog; the deduced return type passes f's result through, though every caller here discards it.
template <typename F> auto EditorMenu::framed(F &&f)
{
    const ModalScope scope(m_modalHost);
    return f();
}

EditorMenu::EditorMenu(QWidget *window, ModalHost *modalHost, NoteEditor *editor, QAction *wordWrap)
    : QObject(window)
    , m_window(window)
    , m_modalHost(modalHost)
    , m_editor(editor)
{
    m_links = new EditorLinks(editor, window);
    // FindReplace takes the editor as its QObject parent and the window as the owner beside which
    // it places its dialogs and messages.
    m_findReplace = new FindReplace(editor, window);

    // Every action is owned by this object. Only those given a key sequence are added to the
    // editor, because a QAction shortcut fires only for an action added to a widget, and
    // Qt::WidgetShortcut limits it to when the editor has the focus.
    const auto item
        = [this, editor](const char *caption, const QKeySequence &key, void (EditorMenu::*slot)()) {
              auto *a = new QAction(translateCaption(QLatin1String(caption)), this);
              if (!key.isEmpty()) {
                  a->setShortcut(key);
                  a->setShortcutContext(Qt::WidgetShortcut);
                  editor->addAction(a);
              }
              connect(a, &QAction::triggered, this, slot);
              return a;
          };
    // The empty sequence {} leaves Import, Export and Delete reachable only through the menu.
    m_importAction = item("Import from Text File...", {}, &EditorMenu::importFromTextFile);
    m_exportAction = item("Export to Text File...", {}, &EditorMenu::exportToTextFile);
    m_dateAction = item("Current Date", QKeySequence(Qt::CTRL | Qt::Key_D), &EditorMenu::insertDate);
    m_timeAction = item("Current Time", QKeySequence(Qt::CTRL | Qt::Key_T), &EditorMenu::insertTime);
    m_dateAndTimeAction = item("Both", QKeySequence(Qt::Key_F5), &EditorMenu::insertDateAndTime);
    m_cutAction = item("Cut", QKeySequence(Qt::CTRL | Qt::Key_X), &EditorMenu::cut);
    m_copyAction = item("Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &EditorMenu::copy);
    m_pasteAction = item("Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &EditorMenu::paste);
    m_undoAction = item("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &EditorMenu::undo);
    m_selectAllAction = item("Select All", QKeySequence(Qt::CTRL | Qt::Key_A), &EditorMenu::selectAll);
    m_deleteAction = item("Delete", {}, &EditorMenu::deleteSelection);
    m_findAction = item("Find...", QKeySequence(Qt::CTRL | Qt::Key_F), &EditorMenu::find);
    m_findAgainAction = item("Find Again", QKeySequence(Qt::Key_F3), &EditorMenu::findAgain);
    m_replaceAction = item("Replace...", QKeySequence(Qt::CTRL | Qt::Key_R), &EditorMenu::replace);
    m_printAction = item("Print", QKeySequence(Qt::CTRL | Qt::Key_P), &EditorMenu::print);

    m_editorMenu = new QMenu(window);
    m_editorMenu->setObjectName(QStringLiteral("editorMenu"));
    m_fileMenu = m_editorMenu->addMenu(translateCaption(QStringLiteral("File")));
    m_fileMenu->addAction(m_importAction);
    m_fileMenu->addAction(m_exportAction);
    m_insertMenu = m_editorMenu->addMenu(translateCaption(QStringLiteral("Insert")));
    m_insertMenu->addAction(m_dateAction);
    m_insertMenu->addAction(m_timeAction);
    m_insertMenu->addAction(m_dateAndTimeAction);
    m_editorMenu->addSeparator();
    for (QAction *a : { m_cutAction, m_copyAction, m_pasteAction, m_undoAction, m_selectAllAction })
        m_editorMenu->addAction(a);
    m_editorMenu->addSeparator();
    m_editorMenu->addAction(m_deleteAction);
    m_editorMenu->addSeparator();
    m_editorMenu->addAction(wordWrap);
    m_editorMenu->addSeparator();
    for (QAction *a : { m_findAction, m_findAgainAction, m_replaceAction })
        m_editorMenu->addAction(a);
    m_editorMenu->addSeparator();
    m_editorMenu->addAction(m_printAction);
    connect(m_editorMenu, &QMenu::aboutToShow, this, &EditorMenu::prepareEditorMenu);

    // CustomContextMenu replaces the editor's built-in menu with the customContextMenuRequested
    // signal handled just below.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        // For a scroll area the signal's point is in viewport coordinates, so it is mapped from
        // the viewport rather than from the editor.
        const QPoint global = m_editor->viewport()->mapToGlobal(pos);
        // EditorLinks gets both the local and the global point; when it returns true the editor
        // menu is not shown.
        if (!m_links->contextMenuAt(pos, global))
            m_editorMenu->popup(global);
    });
    // Hiding the notes window ends the dialogs' turn: Find Again then
    // searches silently until Find or Replace is chosen again.
    window->installEventFilter(this);
}

bool EditorMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the hide event go on to the window as usual; the filter only watches.
    if (watched == m_window && event->type() == QEvent::Hide)
        m_findReplace->setShowDialogs(false);
    return false;
}

void EditorMenu::prepareEditorMenu()
{
    const bool selection = m_editor->textCursor().hasSelection();
    m_cutAction->setEnabled(selection);
    m_copyAction->setEnabled(selection);
    m_deleteAction->setEnabled(selection);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // A clipboard with no data, or with text that is empty, leaves Paste disabled, which matches
    // pastePlainText ignoring both cases.
    m_pasteAction->setEnabled(clip && clip->hasText() && !clip->text().isEmpty());
    m_undoAction->setEnabled(m_editor->document()->isUndoAvailable());
}

void EditorMenu::importFromTextFile()
{
    // The dialog captions come from the menu actions, so they follow the translated menu text.
    framed([this] { return importTextFile(m_window, m_editor, dialogCaption(m_importAction)); });
}

void EditorMenu::exportToTextFile()
{
    framed([this] { return exportTextFile(m_window, m_editor, dialogCaption(m_exportAction)); });
}

void EditorMenu::insertAtSelectionStart(const QString &text)
{
    // The selected text stays; the new text goes in front of it.
    QTextCursor c = m_editor->textCursor();
    // Setting the position without KeepAnchor collapses the selection to its start, whichever end
    // the caret was on; with "abc" selected at 10..13, the date lands at 10 and "abc" follows it.
    c.setPosition(c.selectionStart());
    c.insertText(text);
    // Writing the cursor back leaves the caret just after the inserted text and the old selection
    // cleared.
    m_editor->setTextCursor(c);
}

void EditorMenu::insertDate()
{
    // now and locale are public members, so the text follows whatever clock and locale were set on
    // this object.
    insertAtSelectionStart(currentDateText(now(), locale));
}

void EditorMenu::insertTime()
{
    insertAtSelectionStart(currentTimeText(now(), locale));
}

void EditorMenu::insertDateAndTime()
{
    insertAtSelectionStart(timeAndDateText(now(), locale));
}

void EditorMenu::cut()
{
    QTextCursor c = m_editor->textCursor();
    // Nothing selected means nothing happens, so Ctrl+X with no selection leaves the clipboard as
    // it was.
    if (!c.hasSelection())
        return;
    // copy reads the editor's own cursor, which here still holds the same selection as c.
    copy();
    c.removeSelectedText();
    m_editor->setTextCursor(c);
}

void EditorMenu::copy()
{
    const QTextCursor c = m_editor->textCursor();
    if (!c.hasSelection())
        return;
    // Plain text only: line breaks as "\n", nothing formatted.
    QString text = c.selectedText();
    // selectedText marks paragraph breaks with U+2029 and may hold U+2028; both become "\n", so
    // the lines "a" and "b" reach the clipboard as "a\nb".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QApplication::clipboard()->setText(text);
}

void EditorMenu::paste()
{
    m_editor->pastePlainText();
}

void EditorMenu::undo()
{
    m_editor->undo();
}

void EditorMenu::selectAll()
{
    m_editor->selectAll();
}

void EditorMenu::deleteSelection()
{
    // textCursor returns a cursor on the same document, so removing through this temporary still
    // edits the note; an empty selection removes nothing.
    m_editor->textCursor().removeSelectedText();
}

void EditorMenu::closeFindDialogs()
{
    m_findReplace->closeDialogs();
}

void EditorMenu::find()
{
    m_findReplace->openFind();
}

void EditorMenu::findAgain()
{
    m_findReplace->findAgain();
}

void EditorMenu::replace()
{
    m_findReplace->openReplace();
}

void EditorMenu::print()
{
    const QString text = m_editor->toPlainText();
    // Splitting an empty string would give one empty line, so empty text is stored as no lines;
    // the lines are fixed before the print dialog opens.
    m_printedLines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    framed([this] {
        // The printer lives only for the framed call, set to the device's own resolution.
        QPrinter printer(QPrinter::HighResolution);
        // When Prompts::print returns false nothing is printed and no error is shown.
        if (!Prompts::print(m_window, &printer))
            return false;
        // Only a failed printTextLines call shows an error.
        if (!printTextLines(m_printedLines, m_editor->font(), printer)) {
            Prompts::error(m_window, translateText(QStringLiteral("The printer could not be started.")));
            return false;
        }
        return true;
    });
}
