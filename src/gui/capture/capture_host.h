#pragma once

#include <QString>

class NoteStore;
class QWidget;
struct CaptureChoices;
struct PreferencesState;

// What clipboard capture needs of the notes window, and no more.
class CaptureHost
{
public:
    virtual NoteStore &captureStore() = 0;
    virtual const PreferencesState &capturePreferences() const = 0;
    // The note shown in the main window.
    virtual QString shownNoteName() const = 0;
    // Saves the shown note's editor; false when its text could not be
    // written (it is then still in the editor, unsaved).
    virtual bool saveShownNote() = 0;
    // Loads the shown note again from its file, dropping nothing: call only
    // after saveShownNote succeeded.
    virtual void reloadShownNote() = 0;
    // A note was added to the list: the tabs are made again.
    virtual void noteListChanged() = 0;
    // Floating windows showing the note read its file again.
    virtual void refreshFloatingNote(const QString &name, const QString &file) = 0;
    // The dialog's remembered choices, kept by the host and written with
    // the settings at the close.
    virtual const CaptureChoices &captureChoices() const = 0;
    virtual void rememberCaptureChoices(const CaptureChoices &choices) = 0;

protected:
    ~CaptureHost() = default;
};
