#pragma once

#include <QImage>
#include <QTreeWidget>

#include <functional>

// The checklist of a to-do note: one row per task or separator,
// the task's text in the first column and its priority in the second. Task
// rows carry a check box drawn from our own glyphs; separator rows are drawn
// as bands and have none. It reports the user's gestures; the to-do panel
// turns them into edits of the note's lines.
class TodoTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TodoTree(QWidget *parent = nullptr);

    static constexpr int SeparatorRole = Qt::UserRole + 1;
    static constexpr int CheckBoxWidth = 20;
    static constexpr int SeparatorIndent = 13;
    static constexpr int ScrollZone = 15;

    struct Look
    {
        QColor band; // separators and the selected row: C1
        QColor bandBorder; // the tab strip's background
        QColor selectedText; // the tab strip's font colour
        QImage checked, unchecked;
    };
    void setLook(const Look &look);
    const Look &look() const { return m_look; }

    int rowHeight() const;
    static bool isSeparator(const QTreeWidgetItem *item);
    bool editingInPlace() const { return state() == QAbstractItemView::EditingState; }
    bool dragArmed() const { return m_dragArmed; }
    QTreeWidgetItem *selectedRow() const;
    // The text column takes the width the priority column leaves.
    void fitTextColumn();
    // Where a task's check box is drawn, in viewport coordinates.
    QRect checkBoxRect(const QTreeWidgetItem *item) const;

    // Ends an in-place edit as Enter would, so its text reaches the list it
    // was begun on.
    void commitEdit();
    // Empties the tree for another list. An edit begun on the old list and
    // ended later is dropped: its row belongs to a text no longer shown.
    void startNewList();
    int listGeneration() const { return m_generation; }

    // Called with the row and its new text when an in-place edit is accepted.
    std::function<void(int row, const QString &text)> textAccepted;

signals:
    void checkClicked(QTreeWidgetItem *item);
    void rowDragged(int from, int to);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    Look m_look;
    bool m_dragArmed = false;
    int m_generation = 0;
};
