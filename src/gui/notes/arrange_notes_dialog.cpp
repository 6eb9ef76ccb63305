/*
 * Lets the user reorder note names by dragging them in a one-column list. eventFilter takes over
 * mouse events on the list's viewport. A press selects the row under it and starts a drag, each
 * move puts the selected row onto the row under the pointer and scrolls near the edges, and a
 * release ends the drag. OK passes the new order to replaceOrder only when something moved.
 */
#include "gui/notes/arrange_notes_dialog.h"

#include "gui/common/dialog_header.h"
#include "gui/common/translate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

ArrangeNotesDialog::ArrangeNotesDialog(const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArrangeNotesDialog"));
    setWindowTitle(caption);
    setWindowFlags(fixedDialogFlags());
    auto *header = new DialogHeader(QStyle::SP_FileDialogListView, this);
    header->text()->setText(
        translateText(QStringLiteral("Drag the Notes within the list in order to change their order.")));
    header->picture()->show();
    header->setMinimumHeight(63);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({ translateText(QStringLiteral("Notes")) });
    m_list->header()->setFixedHeight(19);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setStyleSheet(QStringLiteral("QTreeView::item { height: 15px; }"));
    // Mouse events go to the viewport, not to the tree widget itself, so the filter sits there.
    m_list->viewport()->installEventFilter(this);

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &ArrangeNotesDialog::acceptOrder);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addWidget(m_list, 1);
    body->addLayout(buttons.layout);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(header);
    outer->addLayout(body, 1);
    setFixedSize(300, 222);
    translateWindow(this);
}

void ArrangeNotesDialog::setNames(const QStringList &names)
{
    m_list->clear();
    for (const QString &n : names)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList { n }));
    // A new list of names starts with no move recorded and no drag under way.
    m_orderChanged = false;
    m_dragging = false;
}

QStringList ArrangeNotesDialog::names() const
{
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out << m_list->topLevelItem(i)->text(0);
    return out;
}

void ArrangeNotesDialog::listPressed(QPoint pos)
{
    // A press on empty space starts a drag too, but leaves the selection as it was.
    m_dragging = true;
    if (QTreeWidgetItem *item = m_list->itemAt(pos))
        m_list->setCurrentItem(item);
}

void ArrangeNotesDialog::listDragged(QPoint pos)
{
    if (!m_dragging)
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    // Each move inside the 15-pixel band scrolls one step. With a 150-pixel viewport, a y below 15
    // scrolls up and a y above 135 scrolls down.
    if (pos.y() < ScrollBand)
        bar->setValue(bar->value() - 1);
    else if (pos.y() > m_list->viewport()->height() - ScrollBand)
        bar->setValue(bar->value() + 1);

    // x is fixed at 1, so only the pointer's height picks the target row, wherever the pointer is
    // across the list.
    QTreeWidgetItem *target = m_list->itemAt(QPoint(1, pos.y()));
    QTreeWidgetItem *selected = m_list->currentItem();
    if (!target || !selected || target == selected)
        return;
    const int from = m_list->indexOfTopLevelItem(selected);
    const int to = m_list->indexOfTopLevelItem(target);
    // Taking the item and then inserting it at the target's index puts it on the target's row in
    // either direction. Example: moving row 0 onto row 2 of A, B, C gives B, C, A.
    m_list->takeTopLevelItem(from);
    m_list->insertTopLevelItem(to, selected);
    m_list->setCurrentItem(selected);
    m_orderChanged = true;
}

void ArrangeNotesDialog::listReleased()
{
    m_dragging = false;
}

bool ArrangeNotesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            listPressed(static_cast<QMouseEvent *>(event)->position().toPoint());
            // Returning true keeps the tree's own mouse handling from also changing the selection
            // or starting a drag.
            return true;
        case QEvent::MouseMove:
            listDragged(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            listReleased();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ArrangeNotesDialog::acceptOrder()
{
    if (m_orderChanged && replaceOrder)
        replaceOrder(names());
    accept();
}
