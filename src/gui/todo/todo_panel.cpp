#include "gui/todo/todo_panel.h"

#include "core/text/line_change.h"
#include "core/todo/todo_edits.h"
#include "core/todo/todo_lines.h"
#include "gui/common/colours.h"
#include "gui/common/translate.h"
#include "gui/editor/note_editor.h"
#include "gui/todo/check_glyph.h"
#include "gui/todo/todo_tree.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>

namespace {

void paint(QWidget *w, const QColor &back, const QColor &fore = QColor())
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    if (fore.isValid())
        p.setColor(QPalette::WindowText, fore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

TodoPanel::TodoPanel(NoteEditor *editor, QAction *showCompleted, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("TodoPanel"));
    Panel7 = new QWidget(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel8 = new QLabel(QLatin1Char(' ') + TranslateStr(QStringLiteral("Task")), Panel7);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel9 = new QLabel(QStringLiteral("!"), Panel7);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setAlignment(Qt::AlignCenter);
    Panel10 = new QLabel(Panel7);
    Panel10->setObjectName(QStringLiteral("Panel10"));

    ElTree1 = new TodoTree(this);
    ElTree1->textAccepted = [this](int row, const QString &text) { acceptText(row, text); };
    connect(ElTree1, &TodoTree::checkClicked, this, [this](QTreeWidgetItem *item) {
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        ElTree1ItemChecked(item);
    });
    connect(ElTree1, &TodoTree::rowDragged, this, &TodoPanel::dragRow);
    // The scroll bar comes and goes with the rows after the panels were
    // placed; the "!" panel must follow the priority column.
    ElTree1->verticalScrollBar()->installEventFilter(this);
    connect(ElTree1, &TodoTree::doubleClicked, this, &TodoPanel::ElTree1DblClick);

    const auto item = [this](const char *caption, void (TodoPanel::*slot)()) {
        auto *a = new QAction(TranslateStr(QLatin1String(caption)), this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    NewTask1 = item("Add New Task", &TodoPanel::NewTask1Click);
    AddNewSeparator1 = item("Add New Separator", &TodoPanel::AddNewSeparator1Click);
    InsertNewTask1 = item("Insert New Task", &TodoPanel::InsertNewTask1Click);
    InsertNewSeparator1 = item("Insert New Separator", &TodoPanel::InsertNewSeparator1Click);
    Edit1 = item("Edit Task", &TodoPanel::Edit1Click);
    Delete2 = item("Delete", &TodoPanel::Delete2Click);
    CreateanewReminderfromthisTask1
        = new QAction(TranslateStr(QStringLiteral("Create a new Reminder from this Task")), this);
    connect(CreateanewReminderfromthisTask1, &QAction::triggered, this, [this] {
        QTreeWidgetItem *selected = ElTree1->selectedRow();
        if (selected && !TodoTree::isSeparator(selected))
            emit reminderFromTask(selected->text(0));
    });
    Show1 = showCompleted;

    PopupMenu7 = new QMenu(this);
    PopupMenu7->setObjectName(QStringLiteral("PopupMenu7"));
    Priority1 = new QMenu(TranslateStr(QStringLiteral("Priority")), PopupMenu7);
    m_priorities = new QActionGroup(this);
    m_priorities->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction **digits[] = { &N51, &N41, &N31, &N21, &N16 };
    for (int i = 0; i < 5; ++i) {
        const int priority = 5 - i;
        QAction *a = Priority1->addAction(QString::number(priority));
        a->setCheckable(true);
        a->setData(priority);
        m_priorities->addAction(a);
        connect(a, &QAction::triggered, this, [this, priority] { N16Click(priority); });
        *digits[i] = a;
    }
    PopupMenu7->addAction(NewTask1);
    PopupMenu7->addAction(AddNewSeparator1);
    PopupMenu7->addAction(InsertNewTask1);
    PopupMenu7->addAction(InsertNewSeparator1);
    PopupMenu7->addSeparator();
    PopupMenu7->addAction(Edit1);
    Priority1Item = PopupMenu7->addMenu(Priority1);
    PopupMenu7->addSeparator();
    PopupMenu7->addAction(Delete2);
    PopupMenu7->addSeparator();
    PopupMenu7->addAction(CreateanewReminderfromthisTask1);
    PopupMenu7->addSeparator();
    PopupMenu7->addAction(Show1);
    connect(PopupMenu7, &QMenu::aboutToShow, this, &TodoPanel::PopupMenu7Popup);
    connect(ElTree1, &QWidget::customContextMenuRequested, this,
        [this](QPoint pos) { PopupMenu7->popup(ElTree1->viewport()->mapToGlobal(pos)); });
}

// ---------------------------------------------------------------- building

QStringList TodoPanel::lines() const
{
    return m_editor->noteText().split(QLatin1Char('\n'));
}

void TodoPanel::setLines(const QStringList &changed)
{
    // Only the lines that differ are rewritten, so the edit is one step of
    // the editor's undo and sets its modified flag.
    const TextSplice s = textSplice(lines(), changed);
    if (s.length == 0 && s.replacement.isEmpty())
        return;
    QTextCursor c(m_editor->document());
    c.setPosition(int(s.start));
    c.setPosition(int(s.start + s.length), QTextCursor::KeepAnchor);
    c.insertText(s.replacement);
}

QTreeWidgetItem *TodoPanel::makeRow(bool separator, bool done, const QString &priority, const QString &text)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    if (separator) {
        item->setData(0, TodoTree::SeparatorRole, true);
        item->setData(1, TodoTree::SeparatorRole, true);
    } else {
        item->setCheckState(0, done ? Qt::Checked : Qt::Unchecked);
        item->setText(1, priority);
    }
    return item;
}

void TodoPanel::placeRowHidden(QTreeWidgetItem *item)
{
    // A done task is marked hidden; it is left out only while completed
    // tasks are not shown. Separators are never hidden.
    const bool done = !TodoTree::isSeparator(item) && item->checkState(0) == Qt::Checked;
    item->setHidden(done && !m_showCompleted);
}

void TodoPanel::ToDo(const Look &look)
{
    // One editor line is one row.
    m_editor->setWordWrap(false);
    m_showCompleted = Show1->isChecked();
    ElTree1->startNewList();

    ElTree1->setFont(look.font);
    QPalette p = ElTree1->palette();
    p.setColor(QPalette::Base, look.background);
    p.setColor(QPalette::Text, look.fontColour);
    p.setColor(QPalette::Highlight, toQColor(look.c1));
    p.setColor(QPalette::HighlightedText, look.stripFontColour);
    ElTree1->setPalette(p);
    ElTree1->setLook({ toQColor(look.c1), toQColor(look.stripBack), look.stripFontColour,
        checkGlyph(true, look.stripBack, look.c1), checkGlyph(false, look.stripBack, look.c1) });
    paint(Panel7, toQColor(look.stripBack));
    for (QLabel *l : { Panel8, Panel9, Panel10 }) {
        paint(l, toQColor(look.c1), look.stripFontColour);
        l->setFont(look.font);
    }
    // The priority column is as wide as the font is large, plus 10.
    const int fontSize = std::max(0, look.font.pointSize());
    ElTree1->setColumnWidth(1, fontSize + 10);

    ElTree1->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> items;
    for (const TodoRow &row : readTodoRows(lines()))
        items.append(makeRow(row.separator, row.done, row.priority, row.text));
    ElTree1->addTopLevelItems(items);
    for (QTreeWidgetItem *item : items)
        placeRowHidden(item);
    ElTree1->setUpdatesEnabled(true);

    parentWidget()->show();
    show();
    PosPanels();
    if (window()->isVisible())
        ElTree1->setFocus();
}

void TodoPanel::PosPanels()
{
    const int rowHeight = ElTree1->rowHeight();
    const int stripHeight = rowHeight + 4;
    Panel7->setGeometry(0, 0, width(), stripHeight);
    ElTree1->setGeometry(0, stripHeight, width(), std::max(0, height() - stripHeight));
    const int priorityWidth = ElTree1->columnWidth(1);
    ElTree1->fitTextColumn();
    const QScrollBar *bar = ElTree1->verticalScrollBar();
    const int barWidth = bar->isVisible() ? bar->width() : 0;
    const int panelHeight = rowHeight + 3;
    const int bangWidth = priorityWidth + 4;
    const int taskWidth = std::max(0, width() - bangWidth - barWidth - 1);
    Panel8->setGeometry(0, 0, taskWidth, panelHeight);
    Panel9->setGeometry(taskWidth + 1, 0, bangWidth, panelHeight);
    const int restLeft = Panel9->geometry().right() + 2;
    Panel10->setGeometry(restLeft, 0, std::max(0, width() - restLeft), panelHeight);
}

void TodoPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    PosPanels();
}

void TodoPanel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Sizes given while hidden reach the checklist only now.
    PosPanels();
}

void TodoPanel::setHideScrollbar(bool hide)
{
    m_hideScrollbar = hide;
    ElTree1->setVerticalScrollBarPolicy(hide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    PosPanels();
}

void TodoPanel::setShowCompleted(bool show)
{
    m_showCompleted = show;
    for (int i = 0; i < ElTree1->topLevelItemCount(); ++i)
        placeRowHidden(ElTree1->topLevelItem(i));
    PosPanels();
}

int TodoPanel::selectedIndex() const
{
    QTreeWidgetItem *selected = ElTree1->selectedRow();
    return selected ? ElTree1->indexOfTopLevelItem(selected) : -1;
}

// ---------------------------------------------------------------- menu

void TodoPanel::PopupMenu7Popup()
{
    QTreeWidgetItem *selected = ElTree1->selectedRow();
    const bool any = selected != nullptr;
    NewTask1->setVisible(!any);
    AddNewSeparator1->setVisible(!any);
    for (QAction *a : { InsertNewTask1, InsertNewSeparator1, Edit1, Priority1Item, Delete2,
             CreateanewReminderfromthisTask1 })
        a->setVisible(any);
    if (!any)
        return;
    const bool separator = TodoTree::isSeparator(selected);
    Edit1->setText(TranslateStr(separator ? QStringLiteral("Edit Separator") : QStringLiteral("Edit Task")));
    Priority1Item->setEnabled(!separator);
    CreateanewReminderfromthisTask1->setEnabled(!separator);
    for (QAction *a : m_priorities->actions())
        a->setChecked(!separator && a->text() == selected->text(1));
}

void TodoPanel::addRow(bool separator, bool insert)
{
    const QString text
        = TranslateStr(separator ? QStringLiteral("New Separator") : QStringLiteral("New Task"));
    const QString line = separator ? newSeparatorLine(text) : newTaskLine(text);
    QStringList changed = lines();
    int at = ElTree1->topLevelItemCount();
    if (insert) {
        at = selectedIndex();
        if (at < 0)
            return;
    }
    if (!insertTodoRow(changed, at, line))
        return;
    setLines(changed);
    QTreeWidgetItem *item = makeRow(separator, false, QStringLiteral("1"), text);
    ElTree1->insertTopLevelItem(at, item);
    ElTree1->setCurrentItem(item);
    ElTree1->setFocus();
    PosPanels();
    ElTree1->editItem(item, 0);
}

void TodoPanel::NewTask1Click()
{
    addRow(false, false);
}

void TodoPanel::AddNewSeparator1Click()
{
    addRow(true, false);
}

void TodoPanel::InsertNewTask1Click()
{
    addRow(false, true);
}

void TodoPanel::InsertNewSeparator1Click()
{
    addRow(true, true);
}

void TodoPanel::Edit1Click()
{
    if (QTreeWidgetItem *selected = ElTree1->selectedRow())
        ElTree1->editItem(selected, 0);
}

void TodoPanel::acceptText(int row, const QString &text)
{
    QStringList changed = lines();
    editTodoText(changed, row, text);
    setLines(changed);
    if (QTreeWidgetItem *item = ElTree1->topLevelItem(row))
        item->setText(0, flattenTodoText(text));
}

void TodoPanel::N16Click(int priority)
{
    const int row = selectedIndex();
    QStringList changed = lines();
    if (row < 0 || !setTodoPriority(changed, row, priority))
        return;
    setLines(changed);
    ElTree1->topLevelItem(row)->setText(1, QString::number(priority));
}

void TodoPanel::Delete2Click()
{
    const int row = selectedIndex();
    QStringList changed = lines();
    if (row < 0 || !deleteTodoRow(changed, row))
        return;
    setLines(changed);
    delete ElTree1->takeTopLevelItem(row);
    PosPanels();
}

void TodoPanel::Show1Click()
{
    Show1->toggle();
}

void TodoPanel::ElTree1ItemChecked(QTreeWidgetItem *item)
{
    const int row = ElTree1->indexOfTopLevelItem(item);
    if (row < 0 || TodoTree::isSeparator(item))
        return;
    const bool done = item->checkState(0) == Qt::Checked;
    QStringList changed = lines();
    if (setTodoDone(changed, row, done))
        setLines(changed);
    placeRowHidden(item);
}

void TodoPanel::ElTree1DblClick()
{
    if (ElTree1->selectedRow())
        Edit1Click();
    else
        NewTask1Click();
}

void TodoPanel::dragRow(int from, int to)
{
    QStringList changed = lines();
    if (!moveTodoRow(changed, from, to))
        return;
    setLines(changed);
    QTreeWidgetItem *item = ElTree1->takeTopLevelItem(from);
    ElTree1->insertTopLevelItem(to, item);
    placeRowHidden(item);
    ElTree1->setCurrentItem(item);
}

// ---------------------------------------------------------------- keys

bool TodoPanel::taskReady() const
{
    return ElTree1->selectedRow() && !ElTree1->editingInPlace();
}

bool TodoPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ElTree1->verticalScrollBar()
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        PosPanels();
    return QWidget::eventFilter(watched, event);
}

void TodoPanel::todoSpace()
{
    QTreeWidgetItem *selected = ElTree1->selectedRow();
    if (!isVisible() || !selected || ElTree1->editingInPlace() || TodoTree::isSeparator(selected))
        return;
    selected->setCheckState(0, selected->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    ElTree1ItemChecked(selected);
}

void TodoPanel::todoDelete()
{
    if (!isVisible() || !ElTree1->selectedRow() || ElTree1->editingInPlace())
        return;
    Delete2Click();
}

void TodoPanel::commitTaskEdit()
{
    ElTree1->commitEdit();
}

void TodoPanel::leaveList()
{
    ElTree1->startNewList();
}

void TodoPanel::selectRow(int row)
{
    QTreeWidgetItem *item = ElTree1->topLevelItem(row);
    if (!item || item->isHidden())
        return;
    ElTree1->setCurrentItem(item);
    ElTree1->scrollToItem(item);
    ElTree1->setFocus();
}

void TodoPanel::focusChecklist()
{
    ElTree1->setFocus();
}
