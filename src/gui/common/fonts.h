#pragma once

#include <QFont>

// The font a widget draws with, for a font as the settings name it. The
// settings keep their family and size (the default "Small Fonts" of 6 and
// 7 points included, which Linux does not have); what is drawn is legible:
// a family that is not installed is drawn with a sans chosen for small
// sizes, and nothing is drawn smaller than the smallest readable size.
QFont legibleFont(const QFont &font);

// The smallest size text is drawn at, in pixels.
inline constexpr int SmallestReadablePixelSize = 9;
