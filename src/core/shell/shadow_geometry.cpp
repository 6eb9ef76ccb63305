#include "core/shell/shadow_geometry.h"

#include <algorithm>
#include <cmath>

static_assert(
    ShadowOffsetX >= 0 && ShadowOffsetX < ShadowFade && ShadowOffsetY >= 0 && ShadowOffsetY < ShadowFade,
    "the shadow must show on every side of the window");

QMargins shadowMargins()
{
    // The farthest pixel still drawn is ShadowFade - 1 away from the shadow's
    // body, which is the window moved by the offset.
    return { ShadowFade - 1 - ShadowOffsetX, ShadowFade - 1 - ShadowOffsetY, ShadowFade - 1 + ShadowOffsetX,
        ShadowFade - 1 + ShadowOffsetY };
}

QRect shadowRectAround(const QRect &window)
{
    return window.marginsAdded(shadowMargins());
}

QRect windowRectWithin(const QRect &shadow)
{
    return shadow.marginsRemoved(shadowMargins());
}

QRect windowRectInShadow(QSize window)
{
    const QMargins m = shadowMargins();
    return { QPoint(m.left(), m.top()), window };
}

int shadowAlphaAt(QPoint p, QSize window)
{
    const QRect shaded = windowRectInShadow(window);
    if (shaded.contains(p))
        return 0;
    const QRect body = shaded.translated(ShadowOffsetX, ShadowOffsetY);
    const int dx = std::max({ body.left() - p.x(), 0, p.x() - body.right() });
    const int dy = std::max({ body.top() - p.y(), 0, p.y() - body.bottom() });
    const double distance = std::hypot(double(dx), double(dy));
    if (distance >= ShadowFade)
        return 0;
    // Quadratic fall-off: dark near the window, a faint long tail.
    const double left = 1.0 - distance / ShadowFade;
    return int(std::lround(ShadowDarkest * left * left));
}
