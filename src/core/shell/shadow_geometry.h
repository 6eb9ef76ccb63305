#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The soft drop shadow around a borderless window where a compositing
// manager runs. The shadow lies in a window of its own around the shaded
// one, so the shaded window keeps the very geometry it has without a shadow
// (its stored place, its snapping, its grips); these rules say where the
// shadow's window goes and how dark each of its pixels is.

// Over how many pixels the shadow fades out, how far it falls right and down
// (light from the top left; each less than the fade), and its opacity
// (0-255) where it lies right under the window's edge.
inline constexpr int ShadowFade = 8;
inline constexpr int ShadowOffsetX = 1;
inline constexpr int ShadowOffsetY = 2;
inline constexpr int ShadowDarkest = 88;

// How far the shadow reaches past each edge of the window: exactly as far as
// it is visible, so nothing of it is cut and no pixel is spent on nothing.
QMargins shadowMargins();

// The shadow window's geometry around a window's geometry, and back.
QRect shadowRectAround(const QRect &window);
QRect windowRectWithin(const QRect &shadow);

// Where the shaded window lies inside a shadow window of the shaded window's
// size, in the shadow window's own coordinates.
QRect windowRectInShadow(QSize window);

// The opacity (0-255) of the pixel at p of the shadow window around a window
// of the given size; 0 wherever the window itself lies, so the shadow never
// darkens what it surrounds.
int shadowAlphaAt(QPoint p, QSize window);
