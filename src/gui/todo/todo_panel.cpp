/*
 * Shows a note's to-do lines as a two-column checklist under a strip of header labels, and turns
 * each user action on a row into an edit of the editor's text. Each command reads the editor's
 * lines, changes them through the core to-do helpers, and writes back only the differing span with
 * setLines. Only after that does it mirror the change on the tree row, so rows and lines stay in
 * step. showList rebuilds every row from the text. placeHeaders realigns the header labels after
 * resizes, scroll-bar changes and row changes.
 */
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

// Sets the background, and sets the text colour only when one is given; auto-fill makes the widget
// actually draw its Window colour.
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
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_taskHeader = new QLabel(QLatin1Char(' ') + translateCaption(QStringLiteral("Task")), m_header);
    m_taskHeader->setObjectName(QStringLiteral("taskHeader"));
    m_priorityHeader = new QLabel(QStringLiteral("!"), m_header);
    m_priorityHeader->setObjectName(QStringLiteral("priorityHeader"));
    m_priorityHeader->setAlignment(Qt::AlignCenter);
    m_fillerHeader = new QLabel(m_header);
    m_fillerHeader->setObjectName(QStringLiteral("fillerHeader"));

    m_checklist = new TodoTree(this);
    // An accepted in-place edit comes back with its row index, so acceptText can rewrite the
    // matching line.
    m_checklist->textAccepted = [this](int row, const QString &text) { acceptText(row, text); };
    connect(m_checklist, &TodoTree::checkClicked, this, [this](QTreeWidgetItem *item) {
        // The click flips the box here; applyCheck then writes the new state to the note and hides
        // the row if completed tasks are not shown.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        applyCheck(item);
    });
    connect(m_checklist, &TodoTree::rowDragged, this, &TodoPanel::dragRow);
    // The scroll bar comes and goes with the rows after the panels were
    // placed; the "!" panel must follow the priority column.
    m_checklist->verticalScrollBar()->installEventFilter(this);
    connect(m_checklist, &TodoTree::doubleClicked, this, &TodoPanel::editOrAddTask);

    // A small factory: a translated action whose trigger calls the given member slot.
    const auto item = [this](const char *caption, void (TodoPanel::*slot)()) {
        auto *a = new QAction(translateCaption(QLatin1String(caption)), this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_addTaskAction = item("Add New Task", &TodoPanel::addTask);
    m_addSeparatorAction = item("Add New Separator", &TodoPanel::addSeparator);
    m_insertTaskAction = item("Insert New Task", &TodoPanel::insertTask);
    m_insertSeparatorAction = item("Insert New Separator", &TodoPanel::insertSeparator);
    m_editAction = item("Edit Task", &TodoPanel::editSelectedRow);
    m_deleteAction = item("Delete", &TodoPanel::deleteSelectedRow);
    m_reminderFromTaskAction
        = new QAction(translateCaption(QStringLiteral("Create a new Reminder from this Task")), this);
    connect(m_reminderFromTaskAction, &QAction::triggered, this, [this] {
        QTreeWidgetItem *selected = m_checklist->selectedRow();
        if (selected && !TodoTree::isSeparator(selected))
            emit reminderFromTask(selected->text(0));
    });
    m_showCompletedAction = showCompleted;

    m_checklistMenu = new QMenu(this);
    m_checklistMenu->setObjectName(QStringLiteral("checklistMenu"));
    m_priorityMenu = new QMenu(translateCaption(QStringLiteral("Priority")), m_checklistMenu);
    m_priorities = new QActionGroup(this);
    // At most one priority can be checked, and none may be, which prepareChecklistMenu relies on
    // for separators.
    m_priorities->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < 5; ++i) {
        // Priorities are listed from 5 down to 1: for i = 0 the item is 5, for i = 4 it is 1.
        // m_priorityActions is indexed by priority - 1.
        const int priority = 5 - i;
        QAction *a = m_priorityMenu->addAction(QString::number(priority));
        a->setCheckable(true);
        a->setData(priority);
        m_priorities->addAction(a);
        connect(a, &QAction::triggered, this, [this, priority] { setPriority(priority); });
        m_priorityActions[priority - 1] = a;
    }
    m_checklistMenu->addAction(m_addTaskAction);
    m_checklistMenu->addAction(m_addSeparatorAction);
    m_checklistMenu->addAction(m_insertTaskAction);
    m_checklistMenu->addAction(m_insertSeparatorAction);
    m_checklistMenu->addSeparator();
    m_checklistMenu->addAction(m_editAction);
    m_priorityMenuAction = m_checklistMenu->addMenu(m_priorityMenu);
    m_checklistMenu->addSeparator();
    m_checklistMenu->addAction(m_deleteAction);
    m_checklistMenu->addSeparator();
    m_checklistMenu->addAction(m_reminderFromTaskAction);
    m_checklistMenu->addSeparator();
    m_checklistMenu->addAction(m_showCompletedAction);
    connect(m_checklistMenu, &QMenu::aboutToShow, this, &TodoPanel::prepareChecklistMenu);
    connect(m_checklist, &QWidget::customContextMenuRequested, this,
        [this](QPoint pos) { m_checklistMenu->popup(m_checklist->viewport()->mapToGlobal(pos)); });
}

// ---------------------------------------------------------------- building

QStringList TodoPanel::lines() const
{
    // QString::split keeps empty parts, so a text ending in a newline yields an empty last line.
    return m_editor->noteText().split(QLatin1Char('\n'));
}

void TodoPanel::setLines(const QStringList &changed)
{
    // Only the lines that differ are rewritten, so the edit is one step of
    // the editor's undo and sets its modified flag.
    const TextSplice s = textSplice(lines(), changed);
    // An empty splice means nothing differs, so the document and its undo history are left
    // untouched.
    if (s.length == 0 && s.replacement.isEmpty())
        return;
    QTextCursor c(m_editor->document());
    c.setPosition(int(s.start));
    // The anchor stays at the splice start and the cursor extends to its end, so insertText
    // replaces exactly the old span; with length 0 it is a plain insertion.
    c.setPosition(int(s.start + s.length), QTextCursor::KeepAnchor);
    c.insertText(s.replacement);
}

QTreeWidgetItem *TodoPanel::makeRow(bool separator, bool done, const QString &priority, const QString &text)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    // Separators carry SeparatorRole on both columns, so the delegate bands the whole row, and
    // they get no check state or priority. Tasks get their check state and their priority text in
    // column 1.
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

void TodoPanel::showList(const Look &look)
{
    // One editor line is one row.
    m_editor->setWordWrap(false);
    // The panel's flag is reread from the shared action on each rebuild, so it follows the
    // action's current state.
    m_showCompleted = m_showCompletedAction->isChecked();
    // Raising the tree's list generation means an in-place edit still open on the old rows is not
    // written into this note's lines.
    m_checklist->startNewList();

    m_checklist->setFont(look.font);
    QPalette p = m_checklist->palette();
    p.setColor(QPalette::Base, look.background);
    p.setColor(QPalette::Text, look.fontColour);
    p.setColor(QPalette::Highlight, toQColor(look.c1));
    p.setColor(QPalette::HighlightedText, look.stripFontColour);
    m_checklist->setPalette(p);
    m_checklist->setLook({ toQColor(look.c1), toQColor(look.stripBack), look.stripFontColour,
        checkGlyph(true, look.stripBack, look.c1), checkGlyph(false, look.stripBack, look.c1) });
    paint(m_header, toQColor(look.stripBack));
    for (QLabel *l : { m_taskHeader, m_priorityHeader, m_fillerHeader }) {
        paint(l, toQColor(look.c1), look.stripFontColour);
        l->setFont(look.font);
    }
    // The priority column is as wide as the font is large, plus 10.
    const int fontSize = std::max(0, look.font.pointSize());
    m_checklist->setColumnWidth(1, fontSize + 10);

    // With updates off while rows are added and hidden, the tree repaints once instead of once per
    // row.
    m_checklist->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> items;
    for (const TodoRow &row : readTodoRows(lines()))
        items.append(makeRow(row.separator, row.done, row.priority, row.text));
    m_checklist->addTopLevelItems(items);
    // Hiding is applied after insertion because setHidden has no effect on an item that is not yet
    // in a view.
    for (QTreeWidgetItem *item : items)
        placeRowHidden(item);
    m_checklist->setUpdatesEnabled(true);

    parentWidget()->show();
    show();
    // The panels are placed after the panel is shown, once the checklist's geometry is real.
    placeHeaders();
    // Focus is taken only while the window is visible.
    if (window()->isVisible())
        m_checklist->setFocus();
}

void TodoPanel::placeHeaders()
{
    const int rowHeight = m_checklist->rowHeight();
    const int stripHeight = rowHeight + 4;
    // For rowHeight 17, the strip is 21 tall and the labels 20. With width 200, a priority column
    // of 19 and no scroll bar, bangWidth is 23 and taskWidth is 176. "!" then spans x 177 to 199
    // and the filler starts at 201 with width 0. A 16-pixel bar shrinks taskWidth to 160 and
    // leaves the filler 15 wide.
    m_header->setGeometry(0, 0, width(), stripHeight);
    m_checklist->setGeometry(0, stripHeight, width(), std::max(0, height() - stripHeight));
    const int priorityWidth = m_checklist->columnWidth(1);
    // Column 0 takes what the viewport leaves after column 1, so this must follow the checklist's
    // new geometry.
    m_checklist->fitTextColumn();
    const QScrollBar *bar = m_checklist->verticalScrollBar();
    const int barWidth = bar->isVisible() ? bar->width() : 0;
    const int panelHeight = rowHeight + 3;
    const int bangWidth = priorityWidth + 4;
    const int taskWidth = std::max(0, width() - bangWidth - barWidth - 1);
    m_taskHeader->setGeometry(0, 0, taskWidth, panelHeight);
    m_priorityHeader->setGeometry(taskWidth + 1, 0, bangWidth, panelHeight);
    const int restLeft = m_priorityHeader->geometry().right() + 2;
    m_fillerHeader->setGeometry(restLeft, 0, std::max(0, width() - restLeft), panelHeight);
}

void TodoPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeHeaders();
}

void TodoPanel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Sizes given while hidden reach the checklist only now.
    placeHeaders();
}

void TodoPanel::setHideScrollbar(bool hide)
{
    m_hideScrollbar = hide;
    // The policy change shows or hides the bar; placeHeaders then moves the "!" panel with the
    // priority column.
    m_checklist->setVerticalScrollBarPolicy(hide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    placeHeaders();
}

void TodoPanel::setShowCompleted(bool show)
{
    m_showCompleted = show;
    // Every row is re-evaluated: done tasks hide when show is false and reappear when it is true.
    // Separators and open tasks stay visible.
    for (int i = 0; i < m_checklist->topLevelItemCount(); ++i)
        placeRowHidden(m_checklist->topLevelItem(i));
    // Hiding or showing rows can add or remove the scroll bar, which shifts the "!" panel.
    placeHeaders();
}

int TodoPanel::selectedIndex() const
{
    QTreeWidgetItem *selected = m_checklist->selectedRow();
    // -1 means no selection, and callers treat any negative index as nothing to act on.
    return selected ? m_checklist->indexOfTopLevelItem(selected) : -1;
}

// ---------------------------------------------------------------- menu

void TodoPanel::prepareChecklistMenu()
{
    QTreeWidgetItem *selected = m_checklist->selectedRow();
    const bool any = selected != nullptr;
    m_addTaskAction->setVisible(!any);
    m_addSeparatorAction->setVisible(!any);
    for (QAction *a : { m_insertTaskAction, m_insertSeparatorAction, m_editAction, m_priorityMenuAction,
             m_deleteAction, m_reminderFromTaskAction })
        a->setVisible(any);
    if (!any)
        return;
    const bool separator = TodoTree::isSeparator(selected);
    m_editAction->setText(
        translateCaption(separator ? QStringLiteral("Edit Separator") : QStringLiteral("Edit Task")));
    // A separator has no priority and no task text, so these items stay listed but disabled.
    m_priorityMenuAction->setEnabled(!separator);
    m_reminderFromTaskAction->setEnabled(!separator);
    for (QAction *a : m_priorities->actions())
        a->setChecked(!separator && a->text() == selected->text(1));
}

void TodoPanel::addRow(bool separator, bool insert)
{
    const QString text
        = translateCaption(separator ? QStringLiteral("New Separator") : QStringLiteral("New Task"));
    // The line is written into the note first, and the tree row is added only if insertTodoRow
    // accepted it; a refusal leaves both untouched. Adding appends at the row count, while
    // inserting uses the selected index and does nothing without a selection.
    const QString line = separator ? newSeparatorLine(text) : newTaskLine(text);
    QStringList changed = lines();
    int at = m_checklist->topLevelItemCount();
    if (insert) {
        at = selectedIndex();
        if (at < 0)
            return;
    }
    if (!insertTodoRow(changed, at, line))
        return;
    setLines(changed);
    // The new row starts unchecked, with priority text "1".
    QTreeWidgetItem *item = makeRow(separator, false, QStringLiteral("1"), text);
    m_checklist->insertTopLevelItem(at, item);
    m_checklist->setCurrentItem(item);
    m_checklist->setFocus();
    placeHeaders();
    // The accepted text returns through textAccepted to acceptText, which overwrites the
    // placeholder caption in both the line and the row.
    m_checklist->editItem(item, 0);
}

void TodoPanel::addTask()
{
    addRow(false, false);
}

void TodoPanel::addSeparator()
{
    addRow(true, false);
}

void TodoPanel::insertTask()
{
    addRow(false, true);
}

void TodoPanel::insertSeparator()
{
    addRow(true, true);
}

void TodoPanel::editSelectedRow()
{
    if (QTreeWidgetItem *selected = m_checklist->selectedRow())
        m_checklist->editItem(selected, 0);
}

void TodoPanel::acceptText(int row, const QString &text)
{
    QStringList changed = lines();
    editTodoText(changed, row, text);
    setLines(changed);
    // A row no longer in the tree gets only its line rewritten. Otherwise the row shows the text
    // after flattenTodoText, not the raw entry.
    if (QTreeWidgetItem *item = m_checklist->topLevelItem(row))
        item->setText(0, flattenTodoText(text));
}

void TodoPanel::setPriority(int priority)
{
    const int row = selectedIndex();
    QStringList changed = lines();
    // Both guards run before any write, so with no selection or a refused change the text and the
    // row stay as they are.
    if (row < 0 || !setTodoPriority(changed, row, priority))
        return;
    setLines(changed);
    // Column 1 shows the number as text, for example "3", which prepareChecklistMenu later matches
    // against the menu labels.
    m_checklist->topLevelItem(row)->setText(1, QString::number(priority));
}

void TodoPanel::deleteSelectedRow()
{
    const int row = selectedIndex();
    QStringList changed = lines();
    if (row < 0 || !deleteTodoRow(changed, row))
        return;
    setLines(changed);
    // takeTopLevelItem removes the row and hands it to the caller, so it is deleted here.
    delete m_checklist->takeTopLevelItem(row);
    placeHeaders();
}

void TodoPanel::toggleShowCompleted()
{
    // Only the shared action is toggled; updating the panel is left to whatever listens to it, as
    // this does not call setShowCompleted.
    m_showCompletedAction->toggle();
}

void TodoPanel::applyCheck(QTreeWidgetItem *item)
{
    const int row = m_checklist->indexOfTopLevelItem(item);
    // The caller has already flipped the box; this only persists it. Separators and items no
    // longer in the tree are ignored.
    if (row < 0 || TodoTree::isSeparator(item))
        return;
    const bool done = item->checkState(0) == Qt::Checked;
    QStringList changed = lines();
    if (setTodoDone(changed, row, done))
        setLines(changed);
    // Visibility follows the box even when setTodoDone refuses the change.
    placeRowHidden(item);
}

void TodoPanel::editOrAddTask()
{
    if (m_checklist->selectedRow())
        editSelectedRow();
    else
        addTask();
}

void TodoPanel::dragRow(int from, int to)
{
    QStringList changed = lines();
    // This runs for each step of a drag, with the selected row and the row under the mouse. For
    // example, from 2 to 4 moves that line, then reinserts the item taken from index 2 at index 4.
    if (!moveTodoRow(changed, from, to))
        return;
    setLines(changed);
    QTreeWidgetItem *item = m_checklist->takeTopLevelItem(from);
    m_checklist->insertTopLevelItem(to, item);
    // Hidden state is held by the view, so it is applied again after reinsertion.
    placeRowHidden(item);
    // Keeping the moved row selected makes the next drag step start from its new index.
    m_checklist->setCurrentItem(item);
}

// ---------------------------------------------------------------- keys

bool TodoPanel::taskReady() const
{
    // True only with a selected row and no in-place editor open, which is when the window's Space
    // and Delete keys act.
    return m_checklist->selectedRow() && !m_checklist->editingInPlace();
}

bool TodoPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_checklist->verticalScrollBar()
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeHeaders();
    return QWidget::eventFilter(watched, event);
}

void TodoPanel::todoSpace()
{
    QTreeWidgetItem *selected = m_checklist->selectedRow();
    // Space does nothing while the panel is hidden, with no selection, during in-place editing or
    // on a separator. Otherwise it flips the box as a click does.
    if (!isVisible() || !selected || m_checklist->editingInPlace() || TodoTree::isSeparator(selected))
        return;
    selected->setCheckState(0, selected->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    applyCheck(selected);
}

void TodoPanel::todoDelete()
{
    // Unlike Space, Delete also acts on a separator.
    if (!isVisible() || !m_checklist->selectedRow() || m_checklist->editingInPlace())
        return;
    deleteSelectedRow();
}

void TodoPanel::commitTaskEdit()
{
    // An open in-place edit is written through textAccepted before its editor closes, so the
    // note's lines hold it.
    m_checklist->commitEdit();
}

void TodoPanel::leaveList()
{
    m_checklist->startNewList();
}

void TodoPanel::selectRow(int row)
{
    QTreeWidgetItem *item = m_checklist->topLevelItem(row);
    // Indexes past the end and hidden rows, such as done tasks while completed ones are left out,
    // select nothing.
    if (!item || item->isHidden())
        return;
    m_checklist->setCurrentItem(item);
    m_checklist->scrollToItem(item);
    m_checklist->setFocus();
}

void TodoPanel::focusChecklist()
{
    m_checklist->setFocus();
}
