#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the launch panel goes when it is moved to pos: edges within 5 pixels
// of the work area's left, top or bottom, or of the desktop's right edge, are
// put on them; only then is the panel also kept inside. The right edge is the
// desktop's width, not the work area's, so a taskbar on the right does not
// push the panel away from the screen's edge.
QPoint snapLaunchPanel(QPoint pos, QSize size, const QRect &workArea, int desktopWidth);
