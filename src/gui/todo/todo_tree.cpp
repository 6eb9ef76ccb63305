#include "gui/todo/todo_tree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Which list an in-place editor was opened on.
constexpr char kGenerationProperty[] = "todoListGeneration";

constexpr int MinRowHeight = 17;
constexpr int TextGap = 2;

class TodoDelegate : public QStyledItemDelegate
{
public:
    explicit TodoDelegate(TodoTree *tree)
        : QStyledItemDelegate(tree)
        , m_tree(tree)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), m_tree->rowHeight() };
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TodoTree::Look &look = m_tree->look();
        const bool separator = index.data(TodoTree::SeparatorRole).toBool();
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        p->save();
        p->setFont(option.font);
        QColor text = option.palette.color(QPalette::Text);
        if (separator) {
            p->fillRect(r, look.bandBorder);
            p->fillRect(r.adjusted(0, 1, 0, -1), look.band);
        } else if (selected) {
            p->fillRect(r, look.band);
        } else {
            p->fillRect(r, option.palette.color(QPalette::Base));
        }
        if (selected)
            text = look.selectedText;
        p->setPen(text);
        const QString caption = index.data(Qt::DisplayRole).toString();
        if (index.column() == 0) {
            int left = r.left() + TodoTree::CheckBoxWidth + TextGap;
            if (separator) {
                left += TodoTree::SeparatorIndent;
            } else {
                const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                const QImage &glyph = checked ? look.checked : look.unchecked;
                const QRect box = QRect(r.left(), r.top(), TodoTree::CheckBoxWidth, r.height());
                p->drawImage(
                    box.center() - QPoint(glyph.width() / 2, glyph.height() / 2) + QPoint(1, 1), glyph);
            }
            p->drawText(QRect(left, r.top(), r.right() - left, r.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        } else {
            p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
        }
        p->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, m_tree->look().band);
        // The list's highlight is the band itself: a selection would not
        // show on it. Text and band swap places instead, which shows on any
        // scheme whose text can be read on its band.
        pal.setColor(QPalette::Highlight, pal.color(QPalette::Text));
        pal.setColor(QPalette::HighlightedText, m_tree->look().band);
        edit->setPalette(pal);
        edit->setAutoFillBackground(true);
        edit->setProperty(kGenerationProperty, m_tree->listGeneration());
        return edit;
    }

    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Over the text only, inset so that the row's band shows around it.
        const int h = m_tree->rowHeight();
        const int left = h + 3;
        QRect r = option.rect;
        r.setLeft(r.left() + left);
        r.setTop(r.top() + 3);
        r.setHeight(std::max(h - 6, editor->fontMetrics().height()));
        editor->setGeometry(r);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The panel writes the note's line and the row together, and only
        // into the list the edit was begun on.
        if (editor->property(kGenerationProperty).toInt() != m_tree->listGeneration())
            return;
        if (m_tree->textAccepted)
            m_tree->textAccepted(index.row(), static_cast<QLineEdit *>(editor)->text());
    }

    bool editorEvent(
        QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        // Check boxes are the tree's business (checkClicked).
        return false;
    }

private:
    TodoTree *m_tree;
};

} // namespace

void TodoTree::commitEdit()
{
    if (!editingInPlace())
        return;
    for (QLineEdit *editor : viewport()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TodoTree::startNewList()
{
    ++m_generation;
    clear();
}

TodoTree::TodoTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("checklist"));
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    // The priority column may be narrower than a header section likes.
    header()->setMinimumSectionSize(0);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setAllColumnsShowFocus(true);
    setItemDelegate(new TodoDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TodoTree::setLook(const Look &look)
{
    m_look = look;
    viewport()->update();
}

int TodoTree::rowHeight() const
{
    // Rows are 17 pixels high; a large font gets the room it needs.
    return std::max(MinRowHeight, fontMetrics().height() + 2);
}

bool TodoTree::isSeparator(const QTreeWidgetItem *item)
{
    return item && item->data(0, SeparatorRole).toBool();
}

QTreeWidgetItem *TodoTree::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QRect TodoTree::checkBoxRect(const QTreeWidgetItem *item) const
{
    const QRect row = visualItemRect(item);
    return { row.left(), row.top(), CheckBoxWidth, row.height() };
}

void TodoTree::fitTextColumn()
{
    setColumnWidth(0, std::max(0, viewport()->width() - columnWidth(1)));
}

void TodoTree::resizeEvent(QResizeEvent *e)
{
    QTreeWidget::resizeEvent(e);
    fitTextColumn();
}

void TodoTree::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    QTreeWidgetItem *under = itemAt(pos);
    // Dragging starts only from the row that was already selected.
    m_dragArmed = e->button() == Qt::LeftButton && under && under == selectedRow();
    if (!under) {
        // A press on no row leaves no row selected: the menu then adds.
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    QTreeWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && !isSeparator(under) && checkBoxRect(under).contains(pos))
        emit checkClicked(under);
}

void TodoTree::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragArmed || !(e->buttons() & Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    const QPoint pos = e->position().toPoint();
    QScrollBar *bar = verticalScrollBar();
    if (pos.y() < ScrollZone)
        bar->setValue(bar->value() - 1);
    else if (pos.y() > viewport()->height() - ScrollZone)
        bar->setValue(bar->value() + 1);
    QTreeWidgetItem *under = itemAt(pos);
    QTreeWidgetItem *selected = selectedRow();
    if (under && selected && under != selected)
        emit rowDragged(indexOfTopLevelItem(selected), indexOfTopLevelItem(under));
}

void TodoTree::mouseReleaseEvent(QMouseEvent *e)
{
    m_dragArmed = false;
    QTreeWidget::mouseReleaseEvent(e);
}

void TodoTree::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A double click on a check box is two clicks on it.
    QTreeWidgetItem *under = itemAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && under && !isSeparator(under)
        && checkBoxRect(under).contains(e->position().toPoint())) {
        emit checkClicked(under);
        return;
    }
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TodoTree::keyPressEvent(QKeyEvent *e)
{
    // Space and Delete belong to the notes window's keys, which act on the
    // selected task wherever the focus is; a press that gets here found no
    // task to act on and must not check a row the view's own way.
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Delete))
        return;
    QTreeWidget::keyPressEvent(e);
}
