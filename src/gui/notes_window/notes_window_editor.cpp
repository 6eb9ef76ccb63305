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

// The menu and the to-do panel are both handed the m_editor pointer as it is now, so the editor is
// made before this runs. The panel fills m_todoArea edge to edge through a layout with no margins.
void NotesWindow::buildEditorParts()
{
    m_editorMenu = new EditorMenu(this, this, m_editor, m_wordWrapAction);
    m_todoPanel = new TodoPanel(m_editor, m_showCompletedAction, m_todoArea);
    auto *fill = new QVBoxLayout(m_todoArea);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_todoPanel);
    // The to-do header moves the window like the background does.
    for (QWidget *header :
        { m_todoPanel->taskHeader(), m_todoPanel->priorityHeader(), m_todoPanel->fillerHeader() })
        header->installEventFilter(this);
    // A task turned into a reminder opens a new reminder with an empty first argument and the
    // task's text.
    connect(m_todoPanel, &TodoPanel::reminderFromTask, this,
        [this](const QString &text) { m_reminders->newReminder(QString(), text); });
    connect(m_showCompletedAction, &QAction::toggled, this, [this](bool on) {
        // The choice is kept in m_showCompleted as well as passed on to the panel.
        m_showCompleted = on;
        m_todoPanel->setShowCompleted(on);
    });
}

void NotesWindow::highlightLinks(bool on)
{
    // Before the editor menu exists there are no links to switch, so the call does nothing.
    if (m_editorMenu)
        m_editorMenu->links()->setOn(on);
}

void NotesWindow::setTabStops(int n)
{
    if (m_editor)
        m_editor->setTabStopPixels(n);
}

void NotesWindow::applyHideScrollbars(bool hide)
{
    // The choice is stored even while there is no editor. The editor and the panel get it only
    // once they exist.
    m_hideScrollbars = hide;
    if (!m_editor)
        return;
    m_editor->setHideScrollbars(hide);
    m_todoPanel->setHideScrollbar(hide);
    // With highlighting on, the links are highlighted again under the new scroll bar setting.
    if (m_linkHighlighting)
        highlightLinks(true);
}
