#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Small pieces shared by the files that make up the notes window.
namespace mainwindow {

// The side panel's width: hiding it moves the editor and the tabs this far.
inline constexpr int SidePanelWidth = 12;
// The editor is never made lower than this; the window grows instead.
inline constexpr int MinEditorHeight = 34;

inline void fill(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace mainwindow
