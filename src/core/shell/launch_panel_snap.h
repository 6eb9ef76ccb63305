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

// Where the panel first stands, before it was ever moved: in the corner of
// the work area next to the tray, which ends the taskbar (the right end of a
// taskbar at the top or bottom, the lower end of one at the side). Without a
// taskbar the lower right corner. The notes window comes up in the middle of
// the screen, so the panel is never under it there.
QPoint launchPanelFirstPlace(const QRect &screen, const QRect &workArea, QSize size);
