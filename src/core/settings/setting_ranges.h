#pragma once

// The ranges the program holds some settings to. The Preferences dialog
// clamps on read, so a hand-edited file cannot put a slider out of range, and
// the next Apply writes the clamped value.

// Opacity of the main window when shown, the range of its slider.
constexpr int clampAlphaValue(int value)
{
    return value < 64 ? 64 : value > 255 ? 255 : value;
}

// Delay step of the hot spot, 0 (shortest) to 3.
constexpr int clampHotSpotDelay(int step)
{
    return step < 0 ? 0 : step > 3 ? 3 : step;
}

// Tab stop spacing of the editor in pixels.
constexpr int clampTabStops(int pixels)
{
    return pixels < 0 ? 0 : pixels > 90 ? 90 : pixels;
}

// Point size of the window's fonts: smaller cannot be read, larger leaves
// no room for the text.
constexpr int clampFontSize(int points)
{
    return points < 6 ? 6 : points > 72 ? 72 : points;
}

// Opacity (0-255) of a new floating note for the level chosen in the list
// "100%" ... "20%" (index 0-8). Below 1, also -1 for nothing chosen, gives
// 255. Above 8 also gives 255: the list cannot select such an index, so it
// shows nothing chosen, and that means fully opaque.
int opacityForLevel(int level);
