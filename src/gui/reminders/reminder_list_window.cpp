/*
 * A modal list of the book's reminders that changes the ReminderBook in place. Each showing
 * rebuilds the tree from m_book->rows(), and every item carries its row's title and values under
 * RowRole, so check marks survive a refresh after rows have moved. Delete removes the checked and
 * selected rows from the book at once, OK saves the book, and done() reloads the file when rows
 * were deleted without a save through OK. New and edit requests go out through the newReminder and
 * editReminder callbacks, and rowChanged brings an edit back in.
 */
#include "gui/reminders/reminder_list_window.h"

#include "core/reminders/reminder_book.h"
#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ReminderListWindow::ReminderListWindow(ReminderBook *book, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_book(book)
{
    setObjectName(QStringLiteral("ReminderListWindow"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(caption);
    m_header = new DialogHeader(QStyle::SP_FileDialogDetailedView, this);
    m_header->text()->setText(translateText(
        QStringLiteral("Manage all your Reminders from here. Right-click to create a new Reminder, "
                       "or to modify or delete an existing one.")));
    m_header->setMinimumHeight(63);

    m_reminderList = new QTreeWidget(this);
    m_reminderList->setObjectName(QStringLiteral("reminderList"));
    m_reminderList->setRootIsDecorated(false);
    m_reminderList->setColumnCount(3);
    m_reminderList->setHeaderLabels({ translateText(QStringLiteral("Title")),
        translateText(QStringLiteral("Type")), translateText(QStringLiteral("Time")) });
    m_reminderList->setColumnWidth(0, 175);
    m_reminderList->setColumnWidth(1, 75);
    m_reminderList->setColumnWidth(2, 140);
    // A custom menu lets showListMenu hide Edit and Delete when nothing is selected.
    m_reminderList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_reminderList, &QTreeWidget::itemSelectionChanged, this, &ReminderListWindow::updateDelete);
    connect(
        m_reminderList, &QTreeWidget::customContextMenuRequested, this, &ReminderListWindow::showListMenu);
    connect(m_reminderList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedIndex() >= 0 && editReminder)
            editReminder(selectedIndex());
    });

    // As a child of the viewport the hint lies over the rows' area; refresh sizes it to the
    // viewport each time.
    m_emptyHint = new QLabel(
        translateText(QStringLiteral("Right-click to create a new Reminder")), m_reminderList->viewport());
    m_emptyHint->setObjectName(QStringLiteral("emptyHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    // Mouse events pass through the hint to the tree, so a right-click on an empty list still
    // opens the menu.
    m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_listMenu = new QMenu(this);
    m_newReminderAction = m_listMenu->addAction(translateCaption(QStringLiteral("Create a new Reminder...")));
    m_listMenu->addSeparator();
    m_editReminderAction = m_listMenu->addAction(translateCaption(QStringLiteral("Edit Reminder...")));
    m_deleteAction = m_listMenu->addAction(translateCaption(QStringLiteral("Delete")));
    connect(m_newReminderAction, &QAction::triggered, this, [this] {
        if (newReminder)
            newReminder();
    });
    connect(m_editReminderAction, &QAction::triggered, this, [this] {
        if (selectedIndex() >= 0 && editReminder)
            editReminder(selectedIndex());
    });
    connect(m_deleteAction, &QAction::triggered, this, &ReminderListWindow::deleteChecked);

    m_deleteButton = new QPushButton(translateCaption(QStringLiteral("Delete")), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_newButton = new QPushButton(translateCaption(QStringLiteral("New")), this);
    m_newButton->setObjectName(QStringLiteral("newButton"));
    connect(m_deleteButton, &QPushButton::clicked, this, &ReminderListWindow::deleteChecked);
    // The New button triggers the menu action, so both reach the same newReminder callback.
    connect(m_newButton, &QPushButton::clicked, m_newReminderAction, &QAction::trigger);
    const OkCancelRow buttons = makeOkCancelRow(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &ReminderListWindow::saveAndAccept);
    // Delete and New go first in the button row, before OK and Cancel.
    buttons.layout->insertWidget(0, m_deleteButton);
    buttons.layout->insertWidget(1, m_newButton);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addWidget(m_reminderList, 1);
    body->addLayout(buttons.layout);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_header);
    outer->addLayout(body, 1);
    resize(440, 360);
    translateWindow(this);
}

QString ReminderListWindow::editCaption() const
{
    // The caption is the action's text with its last three characters cut, so "Edit Reminder..."
    // gives "Edit Reminder".
    return m_editReminderAction->text().chopped(3);
}

namespace {

// What an item was made from: its row, whole, so that its mark finds the
// row again after the list changed under it.
constexpr int RowRole = Qt::UserRole;

// Rows with the same title and values have the same key, so such twins are told apart only by how
// many of them are marked.
QStringList rowKey(const ReminderRow &r)
{
    return QStringList { r.title } + r.values;
}

} // namespace

void ReminderListWindow::refresh()
{
    const int selected = selectedIndex();
    // Marks go with their rows, not their places: a row edited, added or
    // deleted by the scheduler meanwhile moves the others.
    QList<QStringList> marked;
    // Each checked item adds its key once, so two marked twins give the key twice.
    for (int i = 0; i < m_reminderList->topLevelItemCount(); ++i)
        if (m_reminderList->topLevelItem(i)->checkState(0) == Qt::Checked)
            marked << m_reminderList->topLevelItem(i)->data(0, RowRole).toStringList();
    m_reminderList->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    for (const ReminderRow &r : m_book->rows()) {
        auto *item = new QTreeWidgetItem(
            m_reminderList, { r.title, r.value(ReminderColumn::Type), r.value(ReminderColumn::Time) });
        item->setIcon(0, icon);
        const QStringList key = rowKey(r);
        item->setData(0, RowRole, key);
        // removeOne uses up one key per match: of two identical rows with one of them marked, the
        // first one in the book gets the mark back.
        item->setCheckState(0, marked.removeOne(key) ? Qt::Checked : Qt::Unchecked);
    }
    // The selection keeps its place, clamped to the last row: row 5 selected and four rows left
    // gives min(5, 3), row 3; nothing selected stays -1.
    selectRow(std::min(selected, m_reminderList->topLevelItemCount() - 1));
    m_emptyHint->setGeometry(m_reminderList->viewport()->rect());
    // The hint stands only over an empty list: a row made from the list
    // window must not lie under it.
    m_emptyHint->setVisible(m_reminderList->topLevelItemCount() == 0);
    updateDelete();
}

void ReminderListWindow::rowChanged(int index)
{
    // The edited row keeps the mark it had under its old values.
    if (QTreeWidgetItem *item = m_reminderList->topLevelItem(index); item && index < m_book->rows().size())
        item->setData(0, RowRole, rowKey(m_book->rows().at(index)));
    // The item now holds the new key, so refresh finds the mark under the edited values.
    refresh();
    // Selecting after refresh moves the selection to the edited or added row, which refresh left
    // at the old selected place.
    selectRow(index);
}

int ReminderListWindow::selectedIndex() const
{
    const QList<QTreeWidgetItem *> s = m_reminderList->selectedItems();
    // The index of the first selected item, or -1 when none is selected.
    return s.isEmpty() ? -1 : m_reminderList->indexOfTopLevelItem(s.first());
}

void ReminderListWindow::selectRow(int index)
{
    m_reminderList->clearSelection();
    // topLevelItem returns null for an index out of range, -1 included, so such an index only
    // clears the selection.
    if (QTreeWidgetItem *item = m_reminderList->topLevelItem(index)) {
        item->setSelected(true);
        m_reminderList->setCurrentItem(item);
    }
}

void ReminderListWindow::showEvent(QShowEvent *e)
{
    // Both flags start over with each showing, so done() judges only this showing's deletions.
    m_closedByOk = false;
    m_deletedSinceShow = false;
    // Marks of an earlier showing are not this one's.
    m_reminderList->clear();
    refresh();
    QDialog::showEvent(e);
}

void ReminderListWindow::updateDelete()
{
    m_deleteButton->setEnabled(selectedIndex() >= 0);
}

void ReminderListWindow::showListMenu(const QPoint &pos)
{
    const bool any = selectedIndex() >= 0;
    m_editReminderAction->setVisible(any);
    m_deleteAction->setVisible(any);
    m_listMenu->popup(m_reminderList->viewport()->mapToGlobal(pos));
}

void ReminderListWindow::deleteChecked()
{
    // The selected row is marked too, so Delete with just a selection removes that row; with no
    // selection topLevelItem(-1) is null.
    if (QTreeWidgetItem *s = m_reminderList->topLevelItem(selectedIndex()))
        s->setCheckState(0, Qt::Checked);
    QList<ReminderRow> &rows = m_book->rows();
    // Going from the end keeps the lower indices valid after each removeAt; item i is taken as row
    // i, and items past the book's end are skipped.
    for (int i = m_reminderList->topLevelItemCount() - 1; i >= 0; --i) {
        if (m_reminderList->topLevelItem(i)->checkState(0) == Qt::Checked && i < rows.size()) {
            rows.removeAt(i);
            m_deletedSinceShow = true;
        }
    }
    // The marked rows are gone; a row with the same values is not marked.
    m_reminderList->clear();
    refresh();
}

void ReminderListWindow::saveAndAccept()
{
    QString error;
    // The save writes the whole book as it is now, deletions included.
    if (!m_book->save(&error)) {
        // The list stays open with the deletions, so that nothing is
        // pretended: they are not on disk yet.
        Prompts::error(this, error);
        return;
    }
    m_closedByOk = true;
    accept();
}

void ReminderListWindow::done(int r)
{
    // Deleted rows come back from the file unless OK saved the deletion.
    if (!m_closedByOk && m_deletedSinceShow && QFileInfo::exists(m_book->path()))
        m_book->reload();
    // done() runs for OK, Cancel and closing alike; clearing the flag here leaves no pending
    // deletion behind. When the file does not exist, deletions stay in memory.
    m_deletedSinceShow = false;
    QDialog::done(r);
}
