#include "core/editor/tab_stops.h"

#include <algorithm>

namespace {
// A font without a width would divide by zero; one pixel keeps the stops
// at the spacing itself.
int usableBase(int baseUnit)
{
    return std::max(1, baseUnit);
}
} // namespace

std::array<int, TabStopCount> tabStopsInDialogUnits(int spacing, int baseUnit)
{
    const int b = usableBase(baseUnit);
    std::array<int, TabStopCount> stops {};
    for (int i = 0; i < TabStopCount; ++i)
        stops[i] = int(static_cast<long long>(spacing) * (i + 1) * 4 / b);
    return stops;
}

std::array<int, TabStopCount> tabStopPixels(int spacing, int baseUnit)
{
    const int b = usableBase(baseUnit);
    std::array<int, TabStopCount> stops = tabStopsInDialogUnits(spacing, b);
    for (int &s : stops)
        s = int(static_cast<long long>(s) * b / 4);
    return stops;
}
