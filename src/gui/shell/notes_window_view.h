#pragma once

#include "gui/common/modal_scope.h"

class NoteEditor;
class QWidget;
struct PreferencesState;

// What the shell around the notes window (calling it up and putting it away,
// the tray icon) needs of it, and no more.
class NotesWindowView : public ModalHost
{
public:
    virtual QWidget *notesWidget() = 0;
    // Null while the window has not made its editor yet.
    virtual NoteEditor *noteEditor() const = 0;
    virtual void saveCurrentNote() = 0;
    virtual bool stayVisible() const = 0;
    virtual bool alwaysOnTop() const = 0;
    virtual const PreferencesState &preferences() const = 0;
    virtual bool trayIconVisible() const = 0;
    // Puts the launch panel, when shown, above the notes window again: it
    // must stay reachable however the notes window is stacked.
    virtual void keepLaunchPanelAbove() = 0;

protected:
    ~NotesWindowView() = default;
};
