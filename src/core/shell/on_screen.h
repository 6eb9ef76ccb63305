#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window read from the settings (or left behind by a display change)
// goes so that it can be used. Its size is at least the minimum and at most
// the work area of its screen: the screen it overlaps most, else the nearest
// one. When less than a usable part of it, the minimum size, is visible
// there, it is moved onto that work area, just far enough to be whole in it.
// Position and size come apart, as stored values can be far beyond what a
// rectangle holds. No work area at all: only the size is bounded.
QRect keepOnScreen(QPoint pos, QSize size, QSize minimum, const QList<QRect> &workAreas);
