#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;

// Arrange Notes: the notes are put in a new order by dragging them in a list.
class ArrangeNotesDialog : public QDialog
{
    Q_OBJECT
public:
    // The pixel band at the list's top and bottom edges that scrolls it.
    static constexpr int ScrollBand = 15;

    explicit ArrangeNotesDialog(const QString &caption, QWidget *parent = nullptr);

    // Called on OK when something was moved, with the names in their new order.
    std::function<void(const QStringList &names)> replaceOrder;

    void setNames(const QStringList &names);
    QStringList names() const;

    bool OrderChanged = false;
    QTreeWidget *List;
    QPushButton *Button1;
    QPushButton *Button2;

    // The drag gestures, also used by tests with list-viewport coordinates.
    void ListMouseDown(QPoint pos);
    void ListMouseMove(QPoint pos);
    void ListMouseUp();

    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_dragging = false;
};
