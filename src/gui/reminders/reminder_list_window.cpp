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
    m_header->text()->setText(TranslateText(
        QStringLiteral("Manage all your Reminders from here. Right-click to create a new Reminder, "
                       "or to modify or delete an existing one.")));
    m_header->setMinimumHeight(63);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setColumnCount(3);
    List->setHeaderLabels({ TranslateText(QStringLiteral("Title")), TranslateText(QStringLiteral("Type")),
        TranslateText(QStringLiteral("Time")) });
    List->setColumnWidth(0, 175);
    List->setColumnWidth(1, 75);
    List->setColumnWidth(2, 140);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &ReminderListWindow::updateDelete);
    connect(List, &QTreeWidget::customContextMenuRequested, this, &ReminderListWindow::PopupMenu1Popup);
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedIndex() >= 0 && editReminder)
            editReminder(selectedIndex());
    });

    Panel1
        = new QLabel(TranslateText(QStringLiteral("Right-click to create a new Reminder")), List->viewport());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAttribute(Qt::WA_TransparentForMouseEvents);

    PopupMenu1 = new QMenu(this);
    Createanewreminder1 = PopupMenu1->addAction(TranslateStr(QStringLiteral("Create a new Reminder...")));
    PopupMenu1->addSeparator();
    EditReminder1 = PopupMenu1->addAction(TranslateStr(QStringLiteral("Edit Reminder...")));
    Delete1 = PopupMenu1->addAction(TranslateStr(QStringLiteral("Delete")));
    connect(Createanewreminder1, &QAction::triggered, this, [this] {
        if (newReminder)
            newReminder();
    });
    connect(EditReminder1, &QAction::triggered, this, [this] {
        if (selectedIndex() >= 0 && editReminder)
            editReminder(selectedIndex());
    });
    connect(Delete1, &QAction::triggered, this, &ReminderListWindow::deleteChecked);

    BitBtn1 = new QPushButton(TranslateStr(QStringLiteral("Delete")), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(TranslateStr(QStringLiteral("New")), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &ReminderListWindow::deleteChecked);
    connect(BitBtn2, &QPushButton::clicked, Createanewreminder1, &QAction::trigger);
    const OkCancelRow buttons = makeOkCancelRow(this);
    Button1 = buttons.ok;
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = buttons.cancel;
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &ReminderListWindow::Button1Click);
    buttons.layout->insertWidget(0, BitBtn1);
    buttons.layout->insertWidget(1, BitBtn2);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addWidget(List, 1);
    body->addLayout(buttons.layout);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_header);
    outer->addLayout(body, 1);
    resize(440, 360);
    TranslateForm(this);
}

QString ReminderListWindow::editCaption() const
{
    return EditReminder1->text().chopped(3);
}

namespace {

// What an item was made from: its row, whole, so that its mark finds the
// row again after the list changed under it.
constexpr int RowRole = Qt::UserRole;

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
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->checkState(0) == Qt::Checked)
            marked << List->topLevelItem(i)->data(0, RowRole).toStringList();
    List->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    for (const ReminderRow &r : m_book->rows()) {
        auto *item = new QTreeWidgetItem(
            List, { r.title, r.value(ReminderColumn::Type), r.value(ReminderColumn::Time) });
        item->setIcon(0, icon);
        const QStringList key = rowKey(r);
        item->setData(0, RowRole, key);
        item->setCheckState(0, marked.removeOne(key) ? Qt::Checked : Qt::Unchecked);
    }
    selectRow(std::min(selected, List->topLevelItemCount() - 1));
    Panel1->setGeometry(List->viewport()->rect());
    // The hint stands only over an empty list: a row made from the list
    // window must not lie under it.
    Panel1->setVisible(List->topLevelItemCount() == 0);
    updateDelete();
}

void ReminderListWindow::rowChanged(int index)
{
    // The edited row keeps the mark it had under its old values.
    if (QTreeWidgetItem *item = List->topLevelItem(index); item && index < m_book->rows().size())
        item->setData(0, RowRole, rowKey(m_book->rows().at(index)));
    refresh();
    selectRow(index);
}

int ReminderListWindow::selectedIndex() const
{
    const QList<QTreeWidgetItem *> s = List->selectedItems();
    return s.isEmpty() ? -1 : List->indexOfTopLevelItem(s.first());
}

void ReminderListWindow::selectRow(int index)
{
    List->clearSelection();
    if (QTreeWidgetItem *item = List->topLevelItem(index)) {
        item->setSelected(true);
        List->setCurrentItem(item);
    }
}

void ReminderListWindow::showEvent(QShowEvent *e)
{
    ClosedByOK = false;
    DeletedSinceShow = false;
    // Marks of an earlier showing are not this one's.
    List->clear();
    refresh();
    QDialog::showEvent(e);
}

void ReminderListWindow::updateDelete()
{
    BitBtn1->setEnabled(selectedIndex() >= 0);
}

void ReminderListWindow::PopupMenu1Popup(const QPoint &pos)
{
    const bool any = selectedIndex() >= 0;
    EditReminder1->setVisible(any);
    Delete1->setVisible(any);
    PopupMenu1->popup(List->viewport()->mapToGlobal(pos));
}

void ReminderListWindow::deleteChecked()
{
    if (QTreeWidgetItem *s = List->topLevelItem(selectedIndex()))
        s->setCheckState(0, Qt::Checked);
    QList<ReminderRow> &rows = m_book->rows();
    for (int i = List->topLevelItemCount() - 1; i >= 0; --i) {
        if (List->topLevelItem(i)->checkState(0) == Qt::Checked && i < rows.size()) {
            rows.removeAt(i);
            DeletedSinceShow = true;
        }
    }
    // The marked rows are gone; a row with the same values is not marked.
    List->clear();
    refresh();
}

void ReminderListWindow::Button1Click()
{
    QString error;
    if (!m_book->save(&error)) {
        // The list stays open with the deletions, so that nothing is
        // pretended: they are not on disk yet.
        Prompts::error(this, error);
        return;
    }
    ClosedByOK = true;
    accept();
}

void ReminderListWindow::done(int r)
{
    // Deleted rows come back from the file unless OK saved the deletion.
    if (!ClosedByOK && DeletedSinceShow && QFileInfo::exists(m_book->path()))
        m_book->reload();
    DeletedSinceShow = false;
    QDialog::done(r);
}
