/*
 * Fits a window's saved position and size to the available work areas. It picks the area the
 * window most belongs to, shrinks the window to that area without going below its minimum, and
 * moves it inside only when too little of it is visible. 64-bit arithmetic keeps sums and area
 * products of large coordinates from overflowing int.
 */
#include "core/shell/on_screen.h"

#include <algorithm>

namespace {

// The largest size a window can have (QWIDGETSIZE_MAX is a widgets name).
constexpr qint64 kLargest = 32767;

struct Span
{
    qint64 start;
    qint64 length;
};

// The length shared by two spans, or 0 when they are disjoint.
qint64 overlap(Span a, qint64 start, qint64 length)
{
    return std::max<qint64>(0, std::min(a.start + a.length, start + length) - std::max(a.start, start));
}

// The distance between two spans, or 0 when they touch or overlap.
qint64 gap(Span a, qint64 start, qint64 length)
{
    return std::max<qint64>({ 0, start - (a.start + a.length), a.start - (start + length) });
}

} // namespace

QRect keepOnScreen(QPoint pos, QSize size, QSize minimum, const QList<QRect> &workAreas)
{
    const auto bound = [](qint64 v, qint64 low, qint64 high) { return std::max(low, std::min(v, high)); };
    // The size is first kept between the minimum and kLargest, or the minimum if that is larger.
    qint64 w = bound(size.width(), minimum.width(), std::max<qint64>(kLargest, minimum.width()));
    qint64 h = bound(size.height(), minimum.height(), std::max<qint64>(kLargest, minimum.height()));
    qint64 x = pos.x(), y = pos.y();
    if (workAreas.isEmpty())
        return QRect(int(x), int(y), int(w), int(h));

    // The screen the window belongs to.
    qsizetype best = 0;
    qint64 bestArea = -1, bestGap = 0;
    for (qsizetype i = 0; i < workAreas.size(); ++i) {
        const QRect &a = workAreas[i];
        const Span sx { x, w }, sy { y, h };
        const qint64 area = overlap(sx, a.x(), a.width()) * overlap(sy, a.y(), a.height());
        const qint64 gx = gap(sx, a.x(), a.width()), gy = gap(sy, a.y(), a.height());
        const qint64 distance = gx * gx + gy * gy;
        // The largest overlap wins, and an equal area keeps the earlier index. Starting bestArea
        // at -1 makes the first area the initial choice. When no area overlaps, the nearest by
        // squared gap wins instead.
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestGap)) {
            best = i;
            bestArea = area;
            bestGap = distance;
        }
    }
    const QRect &a = workAreas[best];
    w = std::max<qint64>(minimum.width(), std::min<qint64>(w, a.width()));
    h = std::max<qint64>(minimum.height(), std::min<qint64>(h, a.height()));

    const qint64 seenW = overlap({ x, w }, a.x(), a.width());
    const qint64 seenH = overlap({ y, h }, a.y(), a.height());
    // The window is moved only when its visible part in either direction is less than its minimum
    // size. Example: area 0..1920, w 400, minimum width 100, x = 1850 leaves 70 visible, so x
    // becomes 1920 - 400 = 1520.
    if (seenW < std::min<qint64>(w, minimum.width()) || seenH < std::min<qint64>(h, minimum.height())) {
        // The max in the upper bound pins a window wider than the area to the area's left edge
        // rather than giving an inverted range.
        x = bound(x, a.x(), std::max<qint64>(a.x(), qint64(a.x()) + a.width() - w));
        y = bound(y, a.y(), std::max<qint64>(a.y(), qint64(a.y()) + a.height() - h));
    }
    return QRect(int(x), int(y), int(w), int(h));
}
