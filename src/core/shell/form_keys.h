#pragma once

#include <QList>
#include <Qt>

// The notes window's own keys. The window sees each key before the focused
// control; a key it acts on stops there, any other goes on. "Alt" and "Ctrl"
// mean that key is held; other modifiers are not looked at.

enum class FormKeyAction
{
    DisarmTabDrag, // Esc while a tab is dragged: reset the cursor
    HideNotes, // Esc
    DeleteTask, // Delete in a to-do list
    ToggleTask, // Space in a to-do list
    NextTab, // Alt+Right, Ctrl+F6
    PrevTab, // Alt+Left
    NewNote, // Ctrl+N
    QuickNote, // Ctrl+Q
    RenameNote, // F2
    Introduction, // F1
    DeleteNote, // Alt+Delete
    LockUnlock, // F11
    NewReminder, // F8
    ArrangeNotes, // Alt+A
    SearchNotes, // Ctrl+Shift+F
};

struct FormKeyState
{
    bool tabDragShown = false; // the tab drag cursor is shown
    // The to-do panel is visible, a task is selected and its in-place editor
    // is not shown.
    bool taskReady = false;
    bool noteLocked = false;
    int noteCount = 0;
};

// The actions of one key press, in the order they run.
QList<FormKeyAction> formKeyActions(int key, Qt::KeyboardModifiers modifiers, const FormKeyState &state);
