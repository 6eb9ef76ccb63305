/*
 * Gives tests accessors into a FloatingNoteWindow's private widgets, actions and menus, and runs
 * its private openEditor(). Each accessor reads the member through the stored window pointer when
 * it is called, so it returns the current value; the window must outlive the struct.
 */
#pragma once

// A floating window's insides, for tests only (FloatingNoteWindow declares this its
// friend).
#include "gui/floating/floating_note_window.h"
#include "gui/floating/link_label.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

struct FloatingWindowInside
{
    explicit FloatingWindowInside(FloatingNoteWindow *w)
        : w(w)
    {
    }
    FloatingNoteWindow *w;

    LinkLabel *titleLabel() const { return w->m_titleLabel; }
    LinkLabel *textLabel() const { return w->m_textLabel; }
    QPlainTextEdit *editor() const { return w->m_editor; }
    QAction *autoHeightAction() const { return w->m_autoHeightAction; }
    QAction *showTitleAction() const { return w->m_showTitleAction; }
    QList<QAction *> opacityItems() const { return w->m_opacityItems; }
    QMenu *windowMenu() const { return w->m_windowMenu; }
    QMenu *linkMenu() const { return w->m_linkMenu; }
    void openEditor() const { w->openEditor(); }
    // Returns indexes, not actions; with three opacity items and only the second checked, the
    // result is {1}.
    QList<int> checkedOpacityItems() const
    {
        QList<int> out;
        for (int i = 0; i < w->m_opacityItems.size(); ++i)
            if (w->m_opacityItems[i]->isChecked())
                out << i;
        return out;
    }
};
