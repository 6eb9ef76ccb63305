/*
 * Names taskbar edges and infers one from where a work area falls short of its screen.
 */
#include "core/shell/taskbar_edge.h"

QString taskBarEdgeText(TaskBarEdge edge)
{
    switch (edge) {
    case TaskBarEdge::Left:
        return QStringLiteral("Left");
    case TaskBarEdge::Top:
        return QStringLiteral("Top");
    case TaskBarEdge::Right:
        return QStringLiteral("Right");
    case TaskBarEdge::Bottom:
        return QStringLiteral("Bottom");
    }
    // Reached only for a value outside the four enumerators, giving an empty string.
    return {};
}

std::optional<TaskBarEdge> taskBarEdgeFromWorkArea(const QRect &screen, const QRect &workArea)
{
    if (!screen.isValid() || !workArea.isValid())
        return std::nullopt;
    // A screen at 0,0 of 1920x1080 with a work area at 0,0 of 1920x1040 passes the first three
    // tests and gives Bottom, as 1039 < 1079.
    if (workArea.left() > screen.left())
        return TaskBarEdge::Left;
    if (workArea.top() > screen.top())
        return TaskBarEdge::Top;
    if (workArea.right() < screen.right())
        return TaskBarEdge::Right;
    if (workArea.bottom() < screen.bottom())
        return TaskBarEdge::Bottom;
    return std::nullopt;
}
