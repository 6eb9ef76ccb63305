#pragma once

// The notes window's insides, for tests only: the window declares this its
// friend, and tests reach its widgets and state through it, as in
// inside(f.w).RichEdit1.
#include "gui/notes_window/notes_window.h"

#include <QList>

#include <memory>

// Tests look at the window with its content made, as a shown window has it.
struct NotesWindowContent
{
    explicit NotesWindowContent(NotesWindow *w) { w->ensureContent(); }
};

struct NotesWindowInside : private NotesWindowContent
{
    explicit NotesWindowInside(NotesWindow *w)
        : NotesWindowContent(w)
        , HotKey(w->HotKey)
        , CoolTray(w->CoolTray)
        , Timer1(w->Timer1)
        , CurrentTab(w->CurrentTab)
        , UnlockPassword(w->UnlockPassword)
        , StayVisible(w->StayVisible)
        , AlwaysOnTop(w->AlwaysOnTop)
        , LockPosition(w->LockPosition)
        , ShowSidePanel(w->ShowSidePanel)
        , WordWrapOn(w->WordWrapOn)
        , UrlOn(w->UrlOn)
        , VisOnStart(w->VisOnStart)
        , FirstLaunch(w->FirstLaunch)
        , ShowCompleted(w->ShowCompleted)
        , LaunchPanelVisible(w->LaunchPanelVisible)
        , TabSize(w->TabSize)
        , ColorSchemeIndex(w->ColorSchemeIndex)
        , LanguageFile(w->LanguageFile)
        , LanguagePath(w->LanguagePath)
        , RelLeft(w->RelLeft)
        , RelTop(w->RelTop)
        , C1(w->C1)
        , C2(w->C2)
        , C3(w->C3)
        , EditorColor(w->EditorColor)
        , EditorFontColor(w->EditorFontColor)
        , TabFontColor(w->TabFontColor)
        , EditorFont(w->EditorFont)
        , TabFont(w->TabFont)
        , TabDragArmed(w->TabDragArmed)
        , DragStart(w->DragStart)
        , GPanel1(w->GPanel1)
        , Shape1(w->Shape1)
        , RichEdit1(w->RichEdit1)
        , Panel4(w->Panel4)
        , Panel1(w->Panel1)
        , Panel6(w->Panel6)
        , ToDoList(w->ToDoList)
        , Commands(w->Commands)
        , GPanel3(w->GPanel3)
        , HighlightShape1(w->HighlightShape1)
        , HighlightShape6(w->HighlightShape6)
        , HighlightShape2(w->HighlightShape2)
        , HighlightShape3(w->HighlightShape3)
        , HighlightShape4(w->HighlightShape4)
        , Panel2(w->Panel2)
        , Label2(w->Label2)
        , PopupMenu3(w->PopupMenu3)
        , PopupMenu6(w->PopupMenu6)
        , NewTab1(w->NewTab1)
        , CreateanewNote1(w->CreateanewNote1)
        , RenameTab1(w->RenameTab1)
        , DeleteTab1(w->DeleteTab1)
        , AttachanalarmtothisTab1(w->AttachanalarmtothisTab1)
        , LockUnlockTab1(w->LockUnlockTab1)
        , CreateaFloatingNote1(w->CreateaFloatingNote1)
        , ArangeTabs1(w->ArangeTabs1)
        , Lock1(w->Lock1)
        , AlwaysonTop1(w->AlwaysonTop1)
        , LockPosition1(w->LockPosition1)
        , ShowSidePanel1(w->ShowSidePanel1)
        , WordWrap1(w->WordWrap1)
        , ShowCompletedTasks1(w->ShowCompletedTasks1)
        , self(w)
        , m_captureChoices(w->m_captureChoices)
    {
    }

    GlobalHotKey *&HotKey;
    TrayIcon *&CoolTray;
    QTimer *&Timer1;
    int &CurrentTab;
    QString &UnlockPassword;
    bool &StayVisible;
    bool &AlwaysOnTop;
    bool &LockPosition;
    bool &ShowSidePanel;
    bool &WordWrapOn;
    bool &UrlOn;
    bool &VisOnStart;
    bool &FirstLaunch;
    bool &ShowCompleted;
    bool &LaunchPanelVisible;
    int &TabSize;
    int &ColorSchemeIndex;
    QString &LanguageFile;
    QString &LanguagePath;
    double &RelLeft;
    double &RelTop;
    ColourValue &C1;
    ColourValue &C2;
    ColourValue &C3;
    ColourValue &EditorColor;
    ColourValue &EditorFontColor;
    ColourValue &TabFontColor;
    QFont &EditorFont;
    QFont &TabFont;
    bool &TabDragArmed;
    QPoint &DragStart;
    GradientPanel *&GPanel1;
    QWidget *&Shape1;
    NoteEditor *&RichEdit1;
    TabStrip *&Panel4;
    QLabel *&Panel1;
    QWidget *&Panel6;
    TodoPanel *&ToDoList;
    EditorMenu *&Commands;
    QWidget *&GPanel3;
    HighlightShape *&HighlightShape1;
    HighlightShape *&HighlightShape6;
    HighlightShape *&HighlightShape2;
    HighlightShape *&HighlightShape3;
    HighlightShape *&HighlightShape4;
    QWidget *&Panel2;
    QLabel *&Label2;
    QMenu *&PopupMenu3;
    QMenu *&PopupMenu6;
    QAction *&NewTab1;
    QAction *&CreateanewNote1;
    QAction *&RenameTab1;
    QAction *&DeleteTab1;
    QAction *&AttachanalarmtothisTab1;
    QAction *&LockUnlockTab1;
    QAction *&CreateaFloatingNote1;
    QAction *&ArangeTabs1;
    QAction *&Lock1;
    QAction *&AlwaysonTop1;
    QAction *&LockPosition1;
    QAction *&ShowSidePanel1;
    QAction *&WordWrap1;
    QAction *&ShowCompletedTasks1;
    NotesWindow *self;

    // The floating windows, in creation order, and the note menu's attach.
    QList<FloatingNoteWindow *> floating() const { return self->floatingWindows(); }
    void attach() const { self->CreateaFloatingNote1Click(); }
    CaptureChoices &m_captureChoices;
};

inline NotesWindowInside inside(NotesWindow *w)
{
    return NotesWindowInside(w);
}

inline NotesWindowInside inside(const std::unique_ptr<NotesWindow> &w)
{
    return NotesWindowInside(w.get());
}
