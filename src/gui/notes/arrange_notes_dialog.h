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

    // Something was moved since setNames().
    bool orderChanged() const { return m_orderChanged; }
    QTreeWidget *m_list;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;

    // The drag gestures, also used by tests with list-viewport coordinates.
    void listPressed(QPoint pos);
    void listDragged(QPoint pos);
    void listReleased();

    // OK: hands the new order over when something was moved.
    void acceptOrder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_orderChanged = false;
    bool m_dragging = false;
};
