// The notes window's operations on its editor: commands, links, tab stops
// and scroll bars.
#include "gui/editor/editor_links.h"
#include "gui/editor/editor_menu.h"
#include "gui/editor/note_editor.h"
#include "gui/notes_window/notes_window.h"
#include "gui/reminders/reminder_centre.h"
#include "gui/todo/todo_panel.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

void NotesWindow::buildEditorParts()
{
    Commands = new EditorMenu(this, this, RichEdit1, WordWrap1);
    ToDoList = new TodoPanel(RichEdit1, ShowCompletedTasks1, Panel6);
    auto *fill = new QVBoxLayout(Panel6);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(ToDoList);
    // The to-do header moves the window like the background does.
    for (QWidget *header : { ToDoList->taskHeader(), ToDoList->priorityHeader(), ToDoList->fillerHeader() })
        header->installEventFilter(this);
    connect(ToDoList, &TodoPanel::reminderFromTask, this,
        [this](const QString &text) { m_reminders->newReminder(QString(), text); });
    connect(ShowCompletedTasks1, &QAction::toggled, this, [this](bool on) {
        ShowCompleted = on;
        ToDoList->setShowCompleted(on);
    });
}

void NotesWindow::AutoLink(bool on)
{
    if (Commands)
        Commands->links()->setOn(on);
}

void NotesWindow::SetTabStops(int n)
{
    if (RichEdit1)
        RichEdit1->setTabStopPixels(n);
}

void NotesWindow::applyHideScrollbars(bool hide)
{
    m_hideScrollbars = hide;
    if (!RichEdit1)
        return;
    RichEdit1->setHideScrollbars(hide);
    ToDoList->setHideScrollbar(hide);
    if (UrlOn)
        AutoLink(true);
}
