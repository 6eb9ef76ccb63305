/*
 * Gives tests reach into the private widget pointers of EditorMenu and FindDialog. Each Inside
 * struct binds references to the object's own pointer members, and the matching inside() overload
 * builds one from a raw pointer. Because the fields are references to pointers, a test reads
 * whatever pointer the object holds at that moment, and can also assign to it. The struct is only
 * usable while the menu or dialog it was built from lives.
 */
#pragma once

// The editor menu's and the find dialog's insides, for tests only: each
// declares its struct here a friend, and tests reach its items and fields
// through it, as in inside(menu).m_cutAction.
#include "gui/editor/editor_menu.h"
#include "gui/editor/find_dialog.h"

struct EditorMenuInside
{
    // Dereferences m at once, so m must not be null; each reference is bound to the member itself,
    // not to a copy of its value.
    explicit EditorMenuInside(EditorMenu *m)
        : m_editorMenu(m->m_editorMenu)
        , m_importAction(m->m_importAction)
        , m_exportAction(m->m_exportAction)
        , m_dateAction(m->m_dateAction)
        , m_cutAction(m->m_cutAction)
        , m_copyAction(m->m_copyAction)
        , m_pasteAction(m->m_pasteAction)
        , m_undoAction(m->m_undoAction)
        , m_selectAllAction(m->m_selectAllAction)
        , m_deleteAction(m->m_deleteAction)
        , m_findAction(m->m_findAction)
        , m_findAgainAction(m->m_findAgainAction)
        , m_replaceAction(m->m_replaceAction)
        , m_printAction(m->m_printAction)
    {
    }

    QMenu *&m_editorMenu;
    QAction *&m_importAction;
    QAction *&m_exportAction;
    QAction *&m_dateAction;
    QAction *&m_cutAction;
    QAction *&m_copyAction;
    QAction *&m_pasteAction;
    QAction *&m_undoAction;
    QAction *&m_selectAllAction;
    QAction *&m_deleteAction;
    QAction *&m_findAction;
    QAction *&m_findAgainAction;
    QAction *&m_replaceAction;
    QAction *&m_printAction;
};

// Returns by value, and the references inside still point into *m; the result can be used as a
// temporary, as in inside(menu).m_cutAction, or kept while m lives.
inline EditorMenuInside inside(EditorMenu *m)
{
    return EditorMenuInside(m);
}

struct FindDialogInside
{
    // Same pattern as EditorMenuInside, here for the find dialog's edits, check boxes and buttons;
    // d must not be null.
    explicit FindDialogInside(FindDialog *d)
        : m_findEdit(d->m_findEdit)
        , m_replaceEdit(d->m_replaceEdit)
        , m_wholeWordCheck(d->m_wholeWordCheck)
        , m_matchCaseCheck(d->m_matchCaseCheck)
        , m_findNextButton(d->m_findNextButton)
        , m_replaceButton(d->m_replaceButton)
        , m_replaceAllButton(d->m_replaceAllButton)
    {
    }

    QLineEdit *&m_findEdit;
    QLineEdit *&m_replaceEdit;
    QCheckBox *&m_wholeWordCheck;
    QCheckBox *&m_matchCaseCheck;
    QPushButton *&m_findNextButton;
    QPushButton *&m_replaceButton;
    QPushButton *&m_replaceAllButton;
};

inline FindDialogInside inside(FindDialog *d)
{
    return FindDialogInside(d);
}
