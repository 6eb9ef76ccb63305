#pragma once

#include "core/settings/colour_text.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <array>

class NoteEditor;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTreeWidgetItem;
class TodoTree;

// The to-do view of a note (in the notes window's to-do area): the header
// strip and the checklist. The editor's text stays the single source of truth: every edit
// is made to a row and to the editor's matching line (row k is line k + 1),
// so the note saves as any other.
class TodoPanel : public QWidget
{
    Q_OBJECT
public:
    TodoPanel(NoteEditor *editor, QAction *showCompleted, QWidget *parent);

    struct Look
    {
        ColourValue c1 = 0; // bands, header panels, the selected row
        ColourValue stripBack = 0; // the tab strip's background (C3)
        QColor stripFontColour; // the tab strip's font colour
        QFont font; // the editor's
        QColor fontColour;
        QColor background;
    };

    // Builds the checklist from the editor's lines and shows it.
    void showList(const Look &look);

signals:
    // "Create a new Reminder from this Task": the task's text.
    void reminderFromTask(const QString &text);

public:
    void setHideScrollbar(bool hide);
    // Shows or leaves out the done tasks.
    void setShowCompleted(bool show);

    // The keys: act while a row is selected and none is edited in place.
    bool taskReady() const;
    void todoSpace();
    void todoDelete();

    // Selects the row (from 0) and scrolls to it, when it is shown: a search
    // found its text.
    void selectRow(int row);

    // An in-place task edit lands in this list now (before a save).
    void commitTaskEdit();
    // Another note is shown: the rows go, and an edit begun on them can no
    // longer land anywhere.
    void leaveList();

    // Each time the checklist's menu opens: adding with no row selected,
    // inserting, editing and the rest with one.
    void prepareChecklistMenu();
    // The menu's commands. Adding puts the new row at the end, inserting
    // in front of the selected row; either starts editing it in place.
    void addTask();
    void addSeparator();
    void insertTask();
    void insertSeparator();
    void editSelectedRow();
    void setPriority(int priority);
    void deleteSelectedRow();
    void toggleShowCompleted();
    // A double click: edits the selected row, or adds a task when none is.
    void editOrAddTask();

    int selectedIndex() const;
    // The keyboard to the checklist (after a dialog closed over it).
    void focusChecklist();

    TodoTree *checklist() const { return m_checklist; }
    // The header panels over the columns ("Task", "!", and the part over the
    // scroll bar): the window is dragged by them.
    QLabel *taskHeader() const { return m_taskHeader; }
    QLabel *priorityHeader() const { return m_priorityHeader; }
    QLabel *fillerHeader() const { return m_fillerHeader; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    friend struct TodoPanelInside;

    // Aligns the header panels with the columns.
    void placeHeaders();
    QStringList lines() const;
    void setLines(const QStringList &changed);
    QTreeWidgetItem *makeRow(bool separator, bool done, const QString &priority, const QString &text);
    void placeRowHidden(QTreeWidgetItem *item);
    void addRow(bool separator, bool insert);
    void acceptText(int row, const QString &text);
    void dragRow(int from, int to);
    // A task's box was checked or unchecked: its line and whether it shows.
    void applyCheck(QTreeWidgetItem *item);

    NoteEditor *m_editor;
    TodoTree *m_checklist;
    QWidget *m_header; // the strip behind the header panels
    QLabel *m_taskHeader, *m_priorityHeader, *m_fillerHeader;
    QMenu *m_checklistMenu, *m_priorityMenu;
    QAction *m_addTaskAction, *m_addSeparatorAction, *m_insertTaskAction, *m_insertSeparatorAction;
    QAction *m_editAction, *m_priorityMenuAction, *m_deleteAction, *m_reminderFromTaskAction;
    QAction *m_showCompletedAction; // the notes window's "Show Completed Tasks"
    // The priority menu's items, by priority from 1.
    std::array<QAction *, 5> m_priorityActions {};
    QActionGroup *m_priorities;
    bool m_showCompleted = true;
    bool m_hideScrollbar = false;
};
