#pragma once

#include <array>

// The editor's five tab stops for a spacing of n pixels. The stops are kept
// in dialog units (a quarter of the system font's average character width,
// baseUnit pixels), as the editor control takes them: stop i is
// n * i * 4 / baseUnit, truncated. A spacing of 0 puts every stop at 0.
inline constexpr int TabStopCount = 5;

std::array<int, TabStopCount> tabStopsInDialogUnits(int spacing, int baseUnit);

// The same stops back in pixels (dialog units * baseUnit / 4, truncated):
// where the editor draws them.
std::array<int, TabStopCount> tabStopPixels(int spacing, int baseUnit);
