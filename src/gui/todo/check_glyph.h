#pragma once

#include "core/settings/colour_text.h"

#include <QImage>

// Recolours a 24-bit picture (three bytes a pixel, blue, green, red) in place:
// pixels of exactly oldColour get newColour. A picture of any other format
// stays as it is, and a system colour never matches.
void changeColour(QImage &bitmap, ColourValue oldColour, ColourValue newColour);

// The checklist's check-box glyph: a round box, black on white, with a dot
// when checked, recoloured so that black takes the ring colour and white the
// fill colour.
QImage checkGlyph(bool checked, ColourValue ringColour, ColourValue fillColour);

inline constexpr int CheckGlyphSize = 13;
