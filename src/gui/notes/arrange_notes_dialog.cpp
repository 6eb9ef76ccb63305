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
        TranslateText(QStringLiteral("Drag the Notes within the list in order to change their order.")));
    header->picture()->show();
    header->setMinimumHeight(63);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setColumnCount(1);
    List->setHeaderLabels({ TranslateText(QStringLiteral("Notes")) });
    List->header()->setFixedHeight(19);
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setStyleSheet(QStringLiteral("QTreeView::item { height: 15px; }"));
    List->viewport()->installEventFilter(this);

    const OkCancelRow buttons = makeOkCancelRow(this);
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, &ArrangeNotesDialog::Button1Click);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addWidget(List, 1);
    body->addLayout(buttons.layout);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(header);
    outer->addLayout(body, 1);
    setFixedSize(300, 222);
    TranslateForm(this);
}

void ArrangeNotesDialog::setNames(const QStringList &names)
{
    List->clear();
    for (const QString &n : names)
        List->addTopLevelItem(new QTreeWidgetItem(QStringList { n }));
    OrderChanged = false;
    m_dragging = false;
}

QStringList ArrangeNotesDialog::names() const
{
    QStringList out;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        out << List->topLevelItem(i)->text(0);
    return out;
}

void ArrangeNotesDialog::ListMouseDown(QPoint pos)
{
    m_dragging = true;
    if (QTreeWidgetItem *item = List->itemAt(pos))
        List->setCurrentItem(item);
}

void ArrangeNotesDialog::ListMouseMove(QPoint pos)
{
    if (!m_dragging)
        return;
    QScrollBar *bar = List->verticalScrollBar();
    if (pos.y() < ScrollBand)
        bar->setValue(bar->value() - 1);
    else if (pos.y() > List->viewport()->height() - ScrollBand)
        bar->setValue(bar->value() + 1);

    QTreeWidgetItem *target = List->itemAt(QPoint(1, pos.y()));
    QTreeWidgetItem *selected = List->currentItem();
    if (!target || !selected || target == selected)
        return;
    const int from = List->indexOfTopLevelItem(selected);
    const int to = List->indexOfTopLevelItem(target);
    List->takeTopLevelItem(from);
    List->insertTopLevelItem(to, selected);
    List->setCurrentItem(selected);
    OrderChanged = true;
}

void ArrangeNotesDialog::ListMouseUp()
{
    m_dragging = false;
}

bool ArrangeNotesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ListMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseMove:
            ListMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            ListMouseUp();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ArrangeNotesDialog::Button1Click()
{
    if (OrderChanged && replaceOrder)
        replaceOrder(names());
    accept();
}
