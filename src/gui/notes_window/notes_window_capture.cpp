// Clipboard capture's side of the notes window: the watch is made while
// capture is enabled, and these calls are all it reaches of the window.
#include "gui/capture/clipboard_capture.h"
#include "gui/editor/note_editor.h"
#include "gui/notes_window/notes_window.h"

void NotesWindow::applyCapturePreference()
{
    if (m_prefs->ClipCaptureEnabled && !m_capture) {
        CaptureHost *host = this;
        m_capture = std::make_unique<ClipboardCapture>(host, this, m_platform);
    } else if (!m_prefs->ClipCaptureEnabled)
        m_capture.reset();
}

bool NotesWindow::saveShownNote()
{
    saveNote(currentName());
    // A failed save keeps the text in the editor, still modified.
    return !(m_editor && m_editor->isModified()) && !m_unreadable;
}

void NotesWindow::reloadShownNote()
{
    // Not shown yet: the editor reads the file when it is made.
    if (!m_editor) {
        readStartNote();
        return;
    }
    m_editor->setModified(false);
    loadNote(currentName());
}

void NotesWindow::noteListChanged()
{
    // Remaking the tabs loads the shown note again: what was typed goes to
    // its file first (or, when that fails, is kept and comes back).
    saveCurrentNote();
    rebuildTabs();
}

void NotesWindow::refreshFloatingNote(const QString &name, const QString &)
{
    // The note's file changed under its floating windows: they read it again.
    refreshFloatingNotes(name);
}

void NotesWindow::rememberCaptureChoices(const CaptureChoices &choices)
{
    m_captureChoices = choices;
    m_captureChoicesUsed = true;
}
