#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The screen edge where the taskbar lies; pop-ups are placed by it.
enum class TaskBarEdge
{
    Left,
    Top,
    Right,
    Bottom
};

// "Left", "Top", "Right", "Bottom".
QString taskBarEdgeText(TaskBarEdge edge);

// The edge the work area leaves free on a screen, where that is all a system
// tells: the first edge of left, top, right, bottom at which the work area
// stops short of the screen; none when it covers the whole screen.
std::optional<TaskBarEdge> taskBarEdgeFromWorkArea(const QRect &screen, const QRect &workArea);
