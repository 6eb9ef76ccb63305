#pragma once

#include <QList>
#include <QtGlobal>

// The bands a gradient panel paints. The colour changes in steps of about one
// unit of the channel with the largest difference, and each band is as wide as
// the length allows, so a long panel is painted with few fills. Kept apart
// from the widget so that the arithmetic (integer, truncating toward zero) can
// be checked band by band.

struct GradientRgb
{
    int red = 0;
    int green = 0;
    int blue = 0;

    // From a colour value as the settings hold it, 0x00BBGGRR.
    static GradientRgb fromColorValue(quint32 value)
    {
        return { int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF) };
    }
    bool operator==(const GradientRgb &) const = default;
};

struct GradientBand
{
    int offset = 0; // from the gradient's start, along its length
    int size = 0; // along the length; a band fills the whole thickness
    GradientRgb color;

    bool operator==(const GradientBand &) const = default;
};

// One gradient from `from` to `to` over `length` pixels. Nothing when the two
// colours are the same RGB (there is no step to take) or the length is 0 or
// less. Bands of size 0 are left out.
QList<GradientBand> gradientBands(GradientRgb from, GradientRgb to, int length);

// The panel's Percent as stored: 0 or less becomes 1, above 100 becomes 100.
int clampGradientPercent(int percent);
// Where the first of two gradients ends: length * percent div 100, at least 1.
int gradientSplit(int length, int percent);

// The whole panel along its length: with Percent 100 one gradient from
// color1 to color2; otherwise color1 to color2 over the first
// gradientSplit() pixels and color2 to color3 over the rest. A panel with no
// length paints nothing.
QList<GradientBand> panelGradientBands(
    GradientRgb color1, GradientRgb color2, GradientRgb color3, int length, int percent);
