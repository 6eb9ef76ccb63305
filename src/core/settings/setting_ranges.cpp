/*
 * Maps a floating note's opacity-list index to an alpha value, out-of-range indexes giving 255.
 */
#include "core/settings/setting_ranges.h"

#include <array>

int opacityForLevel(int level)
{
    static constexpr std::array<int, 9> kOpacity { 255, 230, 204, 179, 153, 128, 102, 77, 51 };
    if (level < 1 || level >= int(kOpacity.size()))
        return 255;
    return kOpacity[level];
}
