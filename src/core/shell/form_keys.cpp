/*
 * Maps a key press on the notes window, its modifiers and a snapshot of window state to the list
 * of actions to run; an empty list lets the key go on to the focused control. Only Alt, Ctrl and,
 * for F, Shift are tested, so extra modifiers do not block a match: Ctrl+Shift+N still gives
 * NewNote.
 */
#include "core/shell/form_keys.h"

QList<FormKeyAction> formKeyActions(int key, Qt::KeyboardModifiers modifiers, const FormKeyState &state)
{
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    QList<FormKeyAction> out;
    using A = FormKeyAction;
    switch (key) {
    case Qt::Key_Escape:
        // Escape while a tab drag is shown only disarms the drag and does not also hide the
        // window.
        out << (state.tabDragShown ? A::DisarmTabDrag : A::HideNotes);
        break;
    case Qt::Key_Delete:
        if (state.taskReady)
            out << A::DeleteTask;
        // One press of Alt+Delete can give both DeleteTask and DeleteNote, in that order.
        // Requiring noteCount > 1 means the last note is never deleted.
        if (alt && !state.noteLocked && state.noteCount > 1)
            out << A::DeleteNote;
        break;
    case Qt::Key_Space:
        if (state.taskReady)
            out << A::ToggleTask;
        break;
    case Qt::Key_Right:
        if (alt)
            out << A::NextTab;
        break;
    case Qt::Key_F6:
        if (ctrl)
            out << A::NextTab;
        break;
    case Qt::Key_Left:
        if (alt)
            out << A::PrevTab;
        break;
    case Qt::Key_N:
        if (ctrl)
            out << A::NewNote;
        break;
    case Qt::Key_Q:
        if (ctrl)
            out << A::QuickNote;
        break;
    case Qt::Key_F2:
        // F2, F1, F11 and F8 act whatever modifiers are held.
        out << A::RenameNote;
        break;
    case Qt::Key_F1:
        out << A::Introduction;
        break;
    case Qt::Key_F11:
        out << A::LockUnlock;
        break;
    case Qt::Key_F8:
        out << A::NewReminder;
        break;
    case Qt::Key_A:
        if (alt)
            out << A::ArrangeNotes;
        break;
    case Qt::Key_F:
        // Ctrl+F alone is the editor's Find.
        if (ctrl && modifiers.testFlag(Qt::ShiftModifier))
            out << A::SearchNotes;
        break;
    default:
        break;
    }
    return out;
}
