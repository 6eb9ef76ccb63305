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
    void showListMenu(const QPoint &pos);
    void saveAndAccept();

    ReminderBook *m_book;
    bool m_closedByOk = false;
    bool m_deletedSinceShow = false;

    DialogHeader *m_header;
    QTreeWidget *m_reminderList;
    QLabel *m_emptyHint; // the hint over an empty list
    QPushButton *m_deleteButton, *m_newButton, *m_okButton, *m_cancelButton;
    QMenu *m_listMenu;
    QAction *m_newReminderAction, *m_editReminderAction, *m_deleteAction;
};
