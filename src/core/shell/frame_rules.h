#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Rules of the borderless notes window's frame: where its resize grips lie,
// how a drag on a grip changes the window, snapping to the work area and
// keeping the place after a change of resolution.

inline constexpr int MinWindowWidth = 75;
inline constexpr int MinWindowHeight = 77;
inline constexpr int SnapDistance = 5;

enum class Grip
{
    None,
    TopLeft,
    TopRight,
    Top,
    Bottom,
    BottomLeft,
    BottomRight,
    Left,
    Right,
};

// The grip under a point of a window of the given size (window coordinates).
// Corners are 12 x 12 at the top and 12 x 3 plus a 2 x 10 strip above at the
// bottom; edges are 3 pixels thick.
Grip gripAt(QPoint p, QSize window);

// Which edges a grip moves.
struct GripEdges
{
    bool left = false, top = false, right = false, bottom = false;
};
GripEdges gripEdges(Grip grip);

// The window's new geometry when a grip is dragged by delta from start,
// never smaller than the minimum size (the moved edge stops, the other stays).
QRect resizeByGrip(const QRect &start, Grip grip, QPoint delta);

// A window moved to topLeft: each edge closer than SnapDistance to the same
// edge of the work area is put on it (at exactly SnapDistance it stays).
QPoint snapToWorkArea(QPoint topLeft, QSize size, const QRect &workArea);

// Rounds half to the even neighbour, as the window placement after a change
// of resolution does.
int roundHalfToEven(double v);
// Where a window whose left/top were at the fractions rel of the old screen
// goes on a screen of the new size.
QPoint placeByFractions(double relLeft, double relTop, QSize screen);
