#pragma once

// The to-do panel's insides, for tests only: the panel declares this its
// friend, and tests reach its menu and header through it, as in
// inside(panel).m_editAction.
#include "gui/todo/todo_panel.h"

struct TodoPanelInside
{
    explicit TodoPanelInside(TodoPanel *p)
        : m_header(p->m_header)
        , m_checklistMenu(p->m_checklistMenu)
        , m_priorityMenu(p->m_priorityMenu)
        , m_addTaskAction(p->m_addTaskAction)
        , m_addSeparatorAction(p->m_addSeparatorAction)
        , m_insertTaskAction(p->m_insertTaskAction)
        , m_insertSeparatorAction(p->m_insertSeparatorAction)
        , m_editAction(p->m_editAction)
        , m_priorityMenuAction(p->m_priorityMenuAction)
        , m_deleteAction(p->m_deleteAction)
        , m_reminderFromTaskAction(p->m_reminderFromTaskAction)
        , m_showCompletedAction(p->m_showCompletedAction)
        , m_priorityActions(p->m_priorityActions)
    {
    }

    // Each field is a reference to the panel's pointer, so assigning through it also changes the
    // panel's member.
    QWidget *&m_header;
    QMenu *&m_checklistMenu;
    QMenu *&m_priorityMenu;
    QAction *&m_addTaskAction;
    QAction *&m_addSeparatorAction;
    QAction *&m_insertTaskAction;
    QAction *&m_insertSeparatorAction;
    QAction *&m_editAction;
    QAction *&m_priorityMenuAction;
    QAction *&m_deleteAction;
    QAction *&m_reminderFromTaskAction;
    QAction *&m_showCompletedAction;
    std::array<QAction *, 5> &m_priorityActions;
};

// p must not be null, because the constructor dereferences it to bind every reference.
inline TodoPanelInside inside(TodoPanel *p)
{
    return TodoPanelInside(p);
}
