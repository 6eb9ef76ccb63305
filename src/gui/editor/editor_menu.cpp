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
    QString caption = item->text();
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption;
}

} // namespace

template <typename F> auto EditorMenu::framed(F &&f)
{
    const ModalScope scope(m_modalHost);
    return f();
}

EditorMenu::EditorMenu(QWidget *form, ModalHost *modalHost, NoteEditor *editor, QAction *wordWrap)
    : QObject(form)
    , m_form(form)
    , m_modalHost(modalHost)
    , m_editor(editor)
{
    Links = new EditorLinks(editor, form);
    FindReplace1 = new FindReplace(editor, form);

    const auto item
        = [this, editor](const char *caption, const QKeySequence &key, void (EditorMenu::*slot)()) {
              auto *a = new QAction(TranslateStr(QLatin1String(caption)), this);
              if (!key.isEmpty()) {
                  a->setShortcut(key);
                  a->setShortcutContext(Qt::WidgetShortcut);
                  editor->addAction(a);
              }
              connect(a, &QAction::triggered, this, slot);
              return a;
          };
    OpeninCurrentTab1 = item("Import from Text File...", {}, &EditorMenu::OpeninCurrentTab1Click);
    SaveCurrentTabAs1 = item("Export to Text File...", {}, &EditorMenu::SaveCurrentTabAs1Click);
    CurentDate1 = item("Current Date", QKeySequence(Qt::CTRL | Qt::Key_D), &EditorMenu::CurentDate1Click);
    CurentTime1 = item("Current Time", QKeySequence(Qt::CTRL | Qt::Key_T), &EditorMenu::CurentTime1Click);
    BothDateandTime1 = item("Both", QKeySequence(Qt::Key_F5), &EditorMenu::BothDateandTime1Click);
    Cut1 = item("Cut", QKeySequence(Qt::CTRL | Qt::Key_X), &EditorMenu::Cut1Click);
    Copy1 = item("Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &EditorMenu::Copy1Click);
    Paste1 = item("Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &EditorMenu::Paste1Click);
    Undo1 = item("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &EditorMenu::Undo1Click);
    SelectAll1 = item("Select All", QKeySequence(Qt::CTRL | Qt::Key_A), &EditorMenu::SelectAll1Click);
    Delete1 = item("Delete", {}, &EditorMenu::Delete1Click);
    Find1 = item("Find...", QKeySequence(Qt::CTRL | Qt::Key_F), &EditorMenu::Find1Click);
    FindAgain1 = item("Find Again", QKeySequence(Qt::Key_F3), &EditorMenu::FindAgain1Click);
    Replace1 = item("Replace...", QKeySequence(Qt::CTRL | Qt::Key_R), &EditorMenu::Replace1Click);
    Print1 = item("Print", QKeySequence(Qt::CTRL | Qt::Key_P), &EditorMenu::Print1Click);

    PopupMenu4 = new QMenu(form);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    File2 = PopupMenu4->addMenu(TranslateStr(QStringLiteral("File")));
    File2->addAction(OpeninCurrentTab1);
    File2->addAction(SaveCurrentTabAs1);
    Insert1 = PopupMenu4->addMenu(TranslateStr(QStringLiteral("Insert")));
    Insert1->addAction(CurentDate1);
    Insert1->addAction(CurentTime1);
    Insert1->addAction(BothDateandTime1);
    PopupMenu4->addSeparator();
    for (QAction *a : { Cut1, Copy1, Paste1, Undo1, SelectAll1 })
        PopupMenu4->addAction(a);
    PopupMenu4->addSeparator();
    PopupMenu4->addAction(Delete1);
    PopupMenu4->addSeparator();
    PopupMenu4->addAction(wordWrap);
    PopupMenu4->addSeparator();
    for (QAction *a : { Find1, FindAgain1, Replace1 })
        PopupMenu4->addAction(a);
    PopupMenu4->addSeparator();
    PopupMenu4->addAction(Print1);
    connect(PopupMenu4, &QMenu::aboutToShow, this, &EditorMenu::PopupMenu4Popup);

    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        const QPoint global = m_editor->viewport()->mapToGlobal(pos);
        if (!Links->contextMenuAt(pos, global))
            PopupMenu4->popup(global);
    });
    // Hiding the notes window ends the dialogs' turn: Find Again then
    // searches silently until Find or Replace is chosen again.
    form->installEventFilter(this);
}

bool EditorMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Hide)
        FindReplace1->setShowDialogs(false);
    return false;
}

void EditorMenu::PopupMenu4Popup()
{
    const bool selection = m_editor->textCursor().hasSelection();
    Cut1->setEnabled(selection);
    Copy1->setEnabled(selection);
    Delete1->setEnabled(selection);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    Paste1->setEnabled(clip && clip->hasText() && !clip->text().isEmpty());
    Undo1->setEnabled(m_editor->document()->isUndoAvailable());
}

void EditorMenu::OpeninCurrentTab1Click()
{
    framed([this] { return importTextFile(m_form, m_editor, dialogCaption(OpeninCurrentTab1)); });
}

void EditorMenu::SaveCurrentTabAs1Click()
{
    framed([this] { return exportTextFile(m_form, m_editor, dialogCaption(SaveCurrentTabAs1)); });
}

void EditorMenu::insertAtSelectionStart(const QString &text)
{
    // The selected text stays; the new text goes in front of it.
    QTextCursor c = m_editor->textCursor();
    c.setPosition(c.selectionStart());
    c.insertText(text);
    m_editor->setTextCursor(c);
}

void EditorMenu::CurentDate1Click()
{
    insertAtSelectionStart(currentDateText(now(), locale));
}

void EditorMenu::CurentTime1Click()
{
    insertAtSelectionStart(currentTimeText(now(), locale));
}

void EditorMenu::BothDateandTime1Click()
{
    insertAtSelectionStart(timeAndDateText(now(), locale));
}

void EditorMenu::Cut1Click()
{
    QTextCursor c = m_editor->textCursor();
    if (!c.hasSelection())
        return;
    Copy1Click();
    c.removeSelectedText();
    m_editor->setTextCursor(c);
}

void EditorMenu::Copy1Click()
{
    const QTextCursor c = m_editor->textCursor();
    if (!c.hasSelection())
        return;
    // Plain text only: line breaks as "\n", nothing formatted.
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QApplication::clipboard()->setText(text);
}

void EditorMenu::Paste1Click()
{
    m_editor->pastePlainText();
}

void EditorMenu::Undo1Click()
{
    m_editor->undo();
}

void EditorMenu::SelectAll1Click()
{
    m_editor->selectAll();
}

void EditorMenu::Delete1Click()
{
    m_editor->textCursor().removeSelectedText();
}

void EditorMenu::closeFindDialogs()
{
    FindReplace1->closeDialogs();
}

void EditorMenu::Find1Click()
{
    FindReplace1->Find1Click();
}

void EditorMenu::FindAgain1Click()
{
    FindReplace1->FindAgain1Click();
}

void EditorMenu::Replace1Click()
{
    FindReplace1->Replace1Click();
}

void EditorMenu::Print1Click()
{
    const QString text = m_editor->toPlainText();
    PrintLines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    framed([this] {
        QPrinter printer(QPrinter::HighResolution);
        if (!Prompts::print(m_form, &printer))
            return false;
        if (!PrintMemo(PrintLines, m_editor->font(), printer)) {
            Prompts::error(m_form, TranslateText(QStringLiteral("The printer could not be started.")));
            return false;
        }
        return true;
    });
}
