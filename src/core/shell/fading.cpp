/*
 * Pure per-tick opacity arithmetic for the notes window's fades and the splash fade; the caller
 * keeps the value between ticks.
 */
#include "core/shell/fading.h"

FadeInTick fadeInTick(int alpha, int target)
{
    bool stop = false;
    // Example with target 230: alpha 200 becomes 220 without stopping, then 230 with stop. An
    // alpha above the target skips this block and stops unchanged.
    if (target >= alpha) {
        if (target < alpha + FadeStep) {
            alpha = target;
            stop = true;
        } else {
            alpha += FadeStep;
        }
    }
    if (alpha >= target)
        stop = true;
    return { alpha, stop };
}

FadeOutTick fadeOutTick(int alpha)
{
    bool hide = false;
    // The hide flag comes one tick after the alpha reaches 0. For example, 10 becomes 0 with hide
    // false, and the next tick returns hide true.
    if (alpha < 1)
        hide = true;
    else
        alpha -= FadeStep;
    if (alpha < 0)
        alpha = 0;
    return { alpha, hide };
}

SplashTick splashFadeTick(int opacity)
{
    // Also a value that is no multiple of the step ends at 0, never below.
    if (opacity <= 0)
        return { 0, true };
    opacity -= SplashFadeStep;
    return { opacity < 0 ? 0 : opacity, false };
}
