#pragma once

#include "core/settings/colour_text.h"

#include <cstddef>
#include <cstdint>

// Recolours a 24-bit picture in place: every pixel (three bytes, blue, green,
// red) whose colour red + green * 256 + blue * 65536 equals oldColour gets
// newColour's bytes. The old colour is compared as a plain RGB value, so a
// system colour (top byte FF) never matches. A picture of any other depth is
// left alone. bytesPerLine is the stride; rows may be padded.
void changeColour(std::uint8_t *bits, int width, int height, std::ptrdiff_t bytesPerLine, int bitsPerPixel,
    ColourValue oldColour, ColourValue newColour);
