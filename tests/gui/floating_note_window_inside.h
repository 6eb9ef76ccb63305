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

    LinkLabel *title() const { return w->TitleLabel; }
    LinkLabel *text() const { return w->TextLabel; }
    QPlainTextEdit *memo() const { return w->Memo1; }
    QAction *autoHeight() const { return w->Autosize1; }
    QAction *showTitle() const { return w->ShowTitle1; }
    QList<QAction *> opacityItems() const { return w->m_opacityItems; }
    QMenu *windowMenu() const { return w->PopupMenu1; }
    QMenu *linkMenu() const { return w->PopupMenu2; }
    void openEditor() const { w->openEditor(); }
    QList<int> checkedOpacityItems() const
    {
        QList<int> out;
        for (int i = 0; i < w->m_opacityItems.size(); ++i)
            if (w->m_opacityItems[i]->isChecked())
                out << i;
        return out;
    }
};
