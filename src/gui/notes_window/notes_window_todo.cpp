// The notes window's to-do view.
#include "gui/common/colours.h"
#include "gui/common/fonts.h"
#include "gui/notes/tab_strip.h"
#include "gui/notes_window/notes_window.h"
#include "gui/todo/todo_panel.h"

void NotesWindow::showToDoList()
{
    // A to-do list makes its reminders from a task, not from the note.
    m_newReminderAction->setEnabled(false);
    TodoPanel::Look look;
    look.c1 = m_gradientStart;
    look.stripBack = m_frameColor;
    look.stripFontColour = toQColor(m_tabFontColor);
    look.font = legibleFont(m_editorFont);
    look.fontColour = editorFontColor();
    look.background = editorColor();
    m_todoPanel->showList(look);
}

void NotesWindow::todoSpace()
{
    if (toDoPanelVisible())
        m_todoPanel->todoSpace();
}

void NotesWindow::todoDelete()
{
    if (toDoPanelVisible())
        m_todoPanel->todoDelete();
}
