#pragma once

#include <QDialog>

#include <functional>

class DialogHeader;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class ReminderBook;

// "Manage Reminders": the reminder list with check boxes to mark several
// for deletion. Deleting is undone by Cancel (the list is read again from
// Alarm.dat); OK saves it. New and edited reminders are saved by the
// editor at once and stay either way.
class ReminderListWindow : public QDialog
{
    Q_OBJECT
public:
    ReminderListWindow(ReminderBook *book, const QString &caption, QWidget *parent = nullptr);

    // Opens the editor: a new reminder, or the row at index. The list is
    // shown again from the book when they return.
    std::function<void()> newReminder;
    std::function<void(int index)> editReminder;

    // Fills the list from the book. A row marked for deletion stays marked
    // while it is in the book.
    void refresh();
    // The row at index was edited, or added at the end: the list shows it
    // selected, its mark (and every other) kept.
    void rowChanged(int index);
    // The row selected, or -1.
    int selectedIndex() const;
    void selectRow(int index);

    // The "Create a new Reminder..." caption of its menu, which the editor's
    // caption comes from in new mode; "Edit Reminder..." likewise.
    QString editCaption() const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void updateDelete();
    void deleteChecked();
    void PopupMenu1Popup(const QPoint &pos);
    void Button1Click();

    ReminderBook *m_book;
    bool ClosedByOK = false;
    bool DeletedSinceShow = false;

    DialogHeader *m_header;
    QTreeWidget *List;
    QLabel *Panel1; // the hint over an empty list
    QPushButton *BitBtn1, *BitBtn2, *Button1, *Button2;
    QMenu *PopupMenu1;
    QAction *Createanewreminder1, *EditReminder1, *Delete1;
};
