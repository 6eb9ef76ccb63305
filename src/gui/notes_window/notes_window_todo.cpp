// The notes window's to-do view.
#include "gui/common/colours.h"
#include "gui/common/fonts.h"
#include "gui/notes/tab_strip.h"
#include "gui/notes_window/notes_window.h"
#include "gui/todo/todo_panel.h"

void NotesWindow::ToDo()
{
    // A to-do list makes its reminders from a task, not from the note.
    AttachanalarmtothisTab1->setEnabled(false);
    TodoPanel::Look look;
    look.c1 = C1;
    look.stripBack = C3;
    look.stripFontColour = toQColor(TabFontColor);
    look.font = legibleFont(EditorFont);
    look.fontColour = editorFontColor();
    look.background = editorColor();
    ToDoList->showList(look);
}

void NotesWindow::todoSpace()
{
    if (toDoPanelVisible())
        ToDoList->todoSpace();
}

void NotesWindow::todoDelete()
{
    if (toDoPanelVisible())
        ToDoList->todoDelete();
}
