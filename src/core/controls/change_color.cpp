#include "core/controls/change_color.h"

void changeColour(std::uint8_t *bits, int width, int height, std::ptrdiff_t bytesPerLine, int bitsPerPixel,
    ColourValue oldColour, ColourValue newColour)
{
    if (!bits || bitsPerPixel != 24 || width <= 0 || height <= 0 || bytesPerLine < std::ptrdiff_t(width) * 3)
        return;
    const std::uint8_t red = newColour & 0xFF;
    const std::uint8_t green = (newColour >> 8) & 0xFF;
    const std::uint8_t blue = (newColour >> 16) & 0xFF;
    for (int y = 0; y < height; ++y) {
        std::uint8_t *p = bits + y * bytesPerLine;
        for (int x = 0; x < width; ++x, p += 3) {
            const ColourValue colour
                = ColourValue(p[2]) + ColourValue(p[1]) * 256 + ColourValue(p[0]) * 65536;
            if (colour == oldColour) {
                p[0] = blue;
                p[1] = green;
                p[2] = red;
            }
        }
    }
}
