/*
 * Picks where a new floating window goes and how tall it starts.
 */
#include "core/floating/float_placement.h"

#include <algorithm>

QPoint cascadedFloatPlace(QPoint wanted, const QList<QPoint> &taken)
{
    // Each step leaves one taken place behind, so this ends.
    for (qsizetype steps = 0; steps <= taken.size() && taken.contains(wanted); ++steps)
        wanted += QPoint(FloatCascadeStep, FloatCascadeStep);
    return wanted;
}

int floatHeightForText(int textTop, int textHeight)
{
    // For textTop 20 and textHeight 100 the height is 1 + 20 + 100 + 2 = 123.
    return 1 + textTop + textHeight + 2;
}

int firstFloatHeight(int height, int textTop, int linesHeight)
{
    return std::max(height, floatHeightForText(textTop, linesHeight));
}
