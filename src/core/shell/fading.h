#pragma once

// The opacity steps of the notes window's fades and of the splash's fade.
// Each function is one timer tick; the caller owns the timer and the window.

inline constexpr int FadeIntervalMs = 10;
inline constexpr int FadeStep = 20;

struct FadeInTick
{
    int alpha;
    bool stop; // the fade-in timer stops after this tick
};

// One tick of fading in towards target: up by FadeStep, ending exactly on the
// target. An alpha already above the target stays where it is and stops.
FadeInTick fadeInTick(int alpha, int target);

struct FadeOutTick
{
    int alpha;
    bool hide; // the alpha was already 0: stop, hide the window
};

// One tick of fading out: down by FadeStep, clamped at 0; the tick after the
// alpha reached 0 hides the window.
FadeOutTick fadeOutTick(int alpha);

inline constexpr int SplashHoldMs = 2000;
inline constexpr int SplashFadeIntervalMs = 20;
inline constexpr int SplashFadeStep = 15;

struct SplashTick
{
    int opacity;
    bool end; // the opacity was already 0: the splash phase ends
};

// One tick of the splash's fade: 255 reaches 0 in 17 steps of 15, and the
// tick after that ends the splash.
SplashTick splashFadeTick(int opacity);
