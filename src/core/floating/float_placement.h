#pragma once

#include <QList>
#include <QPoint>

// Where a new floating note goes and how tall it starts.

// A window that would land exactly on an open one (the same top-left) is
// moved this far right and down, and again while it lands on another, so
// that a second note attached at the same place does not hide the first.
inline constexpr int FloatCascadeStep = 24;
QPoint cascadedFloatPlace(QPoint wanted, const QList<QPoint> &taken);

// The window's height that shows a text label textHeight high whose top is
// textTop in the window's panel: the panel sits inside a 1-pixel frame, and
// 2 pixels are left below the label. Auto height follows it.
int floatHeightForText(int textTop, int textHeight);

// A note's first window (no section of its own yet) shows at least this
// many lines of its text.
inline constexpr int FloatFirstLines = 3;
// The first window's height: the height it was given, or taller when that
// would show less than linesHeight, the height of FloatFirstLines lines.
int firstFloatHeight(int height, int textTop, int linesHeight);
