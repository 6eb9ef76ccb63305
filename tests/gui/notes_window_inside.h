/*
 * Lets tests read and write a NotesWindow's private settings, widgets, menus and actions through
 * references bound to the window's own members, and call two private operations through the stored
 * self pointer. Construction first builds the window's content through the NotesWindowContent
 * base, then binds the references. Widget pointers such as m_editor are therefore read from a
 * window whose content already exists. Writing through a reference changes the window's member
 * directly: setting m_wordWrap to false flips the window's flag and runs none of the window's own
 * code for that change.
 */
#pragma once

// The notes window's insides, for tests only: the window declares this its
// friend, and tests reach its widgets and state through it, as in
// inside(f.w).m_editor.
#include "gui/notes_window/notes_window.h"

#include <QList>

#include <memory>

// Tests look at the window with its content made, as a shown window has it.
struct NotesWindowContent
{
    // Running ensureContent() in a base-class constructor makes it happen before any member of the
    // derived struct is initialized; w must not be null.
    explicit NotesWindowContent(NotesWindow *w) { w->ensureContent(); }
};

// Private inheritance keeps the content step out of the struct's interface; tests see only the
// bound members and the two methods.
struct NotesWindowInside : private NotesWindowContent
{
    // Member initializers run in declaration order, not in the order written here; self comes
    // after the action references, and m_captureChoices comes last, matching where each is
    // declared.
    explicit NotesWindowInside(NotesWindow *w)
        : NotesWindowContent(w)
        , m_hotKey(w->m_hotKey)
        , m_trayIcon(w->m_trayIcon)
        , m_postStartTimer(w->m_postStartTimer)
        , m_currentTab(w->m_currentTab)
        , m_unlockPassword(w->m_unlockPassword)
        , m_stayVisible(w->m_stayVisible)
        , m_alwaysOnTop(w->m_alwaysOnTop)
        , m_lockPosition(w->m_lockPosition)
        , m_showSidePanel(w->m_showSidePanel)
        , m_wordWrap(w->m_wordWrap)
        , m_linkHighlighting(w->m_linkHighlighting)
        , m_visibleOnStartup(w->m_visibleOnStartup)
        , m_firstLaunch(w->m_firstLaunch)
        , m_showCompleted(w->m_showCompleted)
        , m_launchPanelVisible(w->m_launchPanelVisible)
        , m_tabSize(w->m_tabSize)
        , m_schemeIndex(w->m_schemeIndex)
        , m_languageFile(w->m_languageFile)
        , m_languagePath(w->m_languagePath)
        , m_relativeLeft(w->m_relativeLeft)
        , m_relativeTop(w->m_relativeTop)
        , m_gradientStart(w->m_gradientStart)
        , m_gradientEnd(w->m_gradientEnd)
        , m_frameColor(w->m_frameColor)
        , m_editorColor(w->m_editorColor)
        , m_editorFontColor(w->m_editorFontColor)
        , m_tabFontColor(w->m_tabFontColor)
        , m_editorFont(w->m_editorFont)
        , m_tabFont(w->m_tabFont)
        , m_tabDragArmed(w->m_tabDragArmed)
        , m_tabDragStart(w->m_tabDragStart)
        , m_background(w->m_background)
        , m_editorFrame(w->m_editorFrame)
        , m_editor(w->m_editor)
        , m_tabStrip(w->m_tabStrip)
        , m_lockedBanner(w->m_lockedBanner)
        , m_todoArea(w->m_todoArea)
        , m_todoPanel(w->m_todoPanel)
        , m_editorMenu(w->m_editorMenu)
        , m_sidePanel(w->m_sidePanel)
        , m_stayVisibleToggle(w->m_stayVisibleToggle)
        , m_alwaysOnTopToggle(w->m_alwaysOnTopToggle)
        , m_lockPositionToggle(w->m_lockPositionToggle)
        , m_wordWrapToggle(w->m_wordWrapToggle)
        , m_linkHighlightingToggle(w->m_linkHighlightingToggle)
        , m_toggleHint(w->m_toggleHint)
        , m_toggleHintLabel(w->m_toggleHintLabel)
        , m_noteMenu(w->m_noteMenu)
        , m_overflowMenu(w->m_overflowMenu)
        , m_newNoteAction(w->m_newNoteAction)
        , m_quickNoteAction(w->m_quickNoteAction)
        , m_renameNoteAction(w->m_renameNoteAction)
        , m_deleteNoteAction(w->m_deleteNoteAction)
        , m_newReminderAction(w->m_newReminderAction)
        , m_lockUnlockAction(w->m_lockUnlockAction)
        , m_floatNoteAction(w->m_floatNoteAction)
        , m_arrangeNotesAction(w->m_arrangeNotesAction)
        , m_stayVisibleAction(w->m_stayVisibleAction)
        , m_alwaysOnTopAction(w->m_alwaysOnTopAction)
        , m_lockPositionAction(w->m_lockPositionAction)
        , m_showSidePanelAction(w->m_showSidePanelAction)
        , m_wordWrapAction(w->m_wordWrapAction)
        , m_showCompletedAction(w->m_showCompletedAction)
        , self(w)
        , m_captureChoices(w->m_captureChoices)
    {
    }

    // References to the window's pointers, so a test sees whatever hot key, tray icon or timer the
    // window later stores there.
    GlobalHotKey *&m_hotKey;
    TrayIcon *&m_trayIcon;
    QTimer *&m_postStartTimer;
    int &m_currentTab;
    QString &m_unlockPassword;
    bool &m_stayVisible;
    bool &m_alwaysOnTop;
    bool &m_lockPosition;
    bool &m_showSidePanel;
    bool &m_wordWrap;
    bool &m_linkHighlighting;
    bool &m_visibleOnStartup;
    bool &m_firstLaunch;
    bool &m_showCompleted;
    bool &m_launchPanelVisible;
    int &m_tabSize;
    int &m_schemeIndex;
    QString &m_languageFile;
    QString &m_languagePath;
    double &m_relativeLeft;
    double &m_relativeTop;
    ColourValue &m_gradientStart;
    ColourValue &m_gradientEnd;
    ColourValue &m_frameColor;
    ColourValue &m_editorColor;
    ColourValue &m_editorFontColor;
    ColourValue &m_tabFontColor;
    QFont &m_editorFont;
    QFont &m_tabFont;
    bool &m_tabDragArmed;
    QPoint &m_tabDragStart;
    GradientPanel *&m_background;
    QWidget *&m_editorFrame;
    NoteEditor *&m_editor;
    TabStrip *&m_tabStrip;
    QLabel *&m_lockedBanner;
    QWidget *&m_todoArea;
    TodoPanel *&m_todoPanel;
    EditorMenu *&m_editorMenu;
    QWidget *&m_sidePanel;
    HighlightShape *&m_stayVisibleToggle;
    HighlightShape *&m_alwaysOnTopToggle;
    HighlightShape *&m_lockPositionToggle;
    HighlightShape *&m_wordWrapToggle;
    HighlightShape *&m_linkHighlightingToggle;
    QWidget *&m_toggleHint;
    QLabel *&m_toggleHintLabel;
    QMenu *&m_noteMenu;
    QMenu *&m_overflowMenu;
    QAction *&m_newNoteAction;
    QAction *&m_quickNoteAction;
    QAction *&m_renameNoteAction;
    QAction *&m_deleteNoteAction;
    QAction *&m_newReminderAction;
    QAction *&m_lockUnlockAction;
    QAction *&m_floatNoteAction;
    QAction *&m_arrangeNotesAction;
    QAction *&m_stayVisibleAction;
    QAction *&m_alwaysOnTopAction;
    QAction *&m_lockPositionAction;
    QAction *&m_showSidePanelAction;
    QAction *&m_wordWrapAction;
    QAction *&m_showCompletedAction;
    // A plain copy of the window pointer, used by floating() and attach() to call the window's
    // private members at call time.
    NotesWindow *self;

    // The floating windows, in creation order, and the note menu's attach.
    QList<FloatingNoteWindow *> floating() const { return self->floatingWindows(); }
    void attach() const { self->floatCurrentNote(); }
    // Declared below the two methods, so it is bound last in the constructor.
    CaptureChoices &m_captureChoices;
};

// Every call runs ensureContent() again through the base, and the returned references point into
// *w, so the result must not be kept past the window's life.
inline NotesWindowInside inside(NotesWindow *w)
{
    return NotesWindowInside(w);
}

// For fixtures that own the window through a unique_ptr, as in inside(f.w); ownership stays with
// w, which must hold a window.
inline NotesWindowInside inside(const std::unique_ptr<NotesWindow> &w)
{
    return NotesWindowInside(w.get());
}
