/*
 * Positioning rules for the launch panel: snapping a dragged panel to work-area edges and the
 * desktop's right edge, and choosing its first corner from where the taskbar sits.
 */
#include "core/shell/launch_panel_snap.h"

#include "core/shell/frame_rules.h"
#include "core/shell/taskbar_edge.h"

QPoint snapLaunchPanel(QPoint pos, QSize size, const QRect &workArea, int desktopWidth)
{
    const int l = workArea.left();
    const int t = workArea.top();
    const int b = workArea.top() + workArea.height();
    const int r = desktopWidth;
    int x = pos.x();
    int y = pos.y();
    // Example: work area from 0 to 1040 high and panel height 40. y = 998 gives a bottom of 1038,
    // which is at least 1035, so y becomes 1000.
    if (x <= l + SnapDistance)
        x = l;
    if (x + size.width() >= r - SnapDistance)
        x = r - size.width();
    if (y <= t + SnapDistance)
        y = t;
    if (y + size.height() >= b - SnapDistance)
        y = b - size.height();
    // Clamping inside runs only after a snap moved the panel; an unsnapped position may remain
    // partly outside.
    if (QPoint(x, y) != pos) {
        if (x < l)
            x = l;
        if (x + size.width() > r)
            x = r - size.width();
        if (y < t)
            y = t;
        if (y + size.height() > b)
            y = b - size.height();
    }
    return { x, y };
}

QPoint launchPanelFirstPlace(const QRect &screen, const QRect &workArea, QSize size)
{
    // An empty work area falls back to the screen, which then finds no taskbar edge and takes the
    // default Bottom, giving the lower right corner.
    const QRect area = workArea.isEmpty() ? screen : workArea;
    const int left = area.left();
    const int right = area.left() + area.width() - size.width();
    const int top = area.top();
    const int bottom = area.top() + area.height() - size.height();
    switch (taskBarEdgeFromWorkArea(screen, area).value_or(TaskBarEdge::Bottom)) {
    case TaskBarEdge::Top:
        return { right, top };
    case TaskBarEdge::Left:
        return { left, bottom };
    case TaskBarEdge::Right:
    case TaskBarEdge::Bottom:
        break;
    }
    return { right, bottom };
}
