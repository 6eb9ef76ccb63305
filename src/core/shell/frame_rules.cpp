/*
 * Geometry rules for the borderless notes window's frame, all pure functions on Qt's value types.
 * gripAt finds the grip under a point, gripEdges turns it into the edges it moves, and
 * resizeByGrip applies a drag delta to those edges. snapToWorkArea and placeByFractions position
 * the window after a move or a change of resolution.
 */
#include "core/shell/frame_rules.h"

#include <cmath>

Grip gripAt(QPoint p, QSize window)
{
    const int w = window.width();
    const int h = window.height();
    const int x = p.x();
    const int y = p.y();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return Grip::None;
    // Top corners are 12 x 12.
    if (y < 12 && x < 12)
        return Grip::TopLeft;
    if (y < 12 && x >= w - 12)
        return Grip::TopRight;
    // Bottom corners: 12 x 3 along the bottom and 2 x 10 above it.
    if ((y >= h - 3 && x < 12) || (y >= h - 13 && x < 2))
        return Grip::BottomLeft;
    if ((y >= h - 3 && x >= w - 12) || (y >= h - 13 && x >= w - 2))
        return Grip::BottomRight;
    if (y < 3)
        return Grip::Top;
    if (y >= h - 3)
        return Grip::Bottom;
    // The side edges run between the corners.
    const bool betweenCorners = y >= 12 && y < h - 13;
    if (x < 3 && betweenCorners)
        return Grip::Left;
    if (x >= w - 3 && betweenCorners)
        return Grip::Right;
    return Grip::None;
}

GripEdges gripEdges(Grip grip)
{
    GripEdges e;
    switch (grip) {
    case Grip::TopLeft:
        e.top = e.left = true;
        break;
    case Grip::TopRight:
        e.top = e.right = true;
        break;
    case Grip::Top:
        e.top = true;
        break;
    case Grip::Bottom:
        e.bottom = true;
        break;
    case Grip::BottomLeft:
        e.bottom = e.left = true;
        break;
    case Grip::BottomRight:
        e.bottom = e.right = true;
        break;
    case Grip::Left:
        e.left = true;
        break;
    case Grip::Right:
        e.right = true;
        break;
    case Grip::None:
        break;
    }
    return e;
}

QRect resizeByGrip(const QRect &start, Grip grip, QPoint delta)
{
    const GripEdges e = gripEdges(grip);
    int left = start.left();
    int top = start.top();
    // Exclusive right and bottom are computed from width and height because QRect::right() and
    // bottom() are one less.
    int right = start.left() + start.width(); // exclusive
    int bottom = start.top() + start.height(); // exclusive
    // Example: left grip, width 100, delta.x = +50. The new left is min(left + 50, right - 75) =
    // left + 25, giving width 75 with the right edge fixed.
    if (e.left)
        left = std::min(left + delta.x(), right - MinWindowWidth);
    if (e.right)
        right = std::max(right + delta.x(), left + MinWindowWidth);
    if (e.top)
        top = std::min(top + delta.y(), bottom - MinWindowHeight);
    if (e.bottom)
        bottom = std::max(bottom + delta.y(), top + MinWindowHeight);
    return QRect(left, top, right - left, bottom - top);
}

QPoint snapToWorkArea(QPoint topLeft, QSize size, const QRect &workArea)
{
    int x = topLeft.x();
    int y = topLeft.y();
    const int waRight = workArea.left() + workArea.width();
    const int waBottom = workArea.top() + workArea.height();
    // The left edge is tested before the right, so a window nearly as wide as the work area snaps
    // left. For example, x = 4 from the area's left becomes the left, while x = 5 stays.
    if (std::abs(x - workArea.left()) < SnapDistance)
        x = workArea.left();
    else if (std::abs(waRight - (x + size.width())) < SnapDistance)
        x = waRight - size.width();
    if (std::abs(y - workArea.top()) < SnapDistance)
        y = workArea.top();
    else if (std::abs(waBottom - (y + size.height())) < SnapDistance)
        y = waBottom - size.height();
    return { x, y };
}

int roundHalfToEven(double v)
{
    // std::nearbyint follows the current rounding mode, so 2.5 gives 2 and 3.5 gives 4 under the
    // default.
    return int(std::nearbyint(v)); // the default rounding mode is to even
}

QPoint placeByFractions(double relLeft, double relTop, QSize screen)
{
    // Example: relLeft 0.25 on a width of 1920 gives x = 480.
    return { roundHalfToEven(relLeft * screen.width()), roundHalfToEven(relTop * screen.height()) };
}
