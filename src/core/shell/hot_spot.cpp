/*
 * Decides when a pointer resting on a screen edge calls up the notes window: pointerOnEdge tests
 * one sample, and HotSpotCounter accumulates samples across timer ticks using the clamped delay
 * step.
 */
#include "core/shell/hot_spot.h"

#include "core/settings/setting_ranges.h"

bool pointerOnEdge(QPoint pointer, const QRect &screen, HotSpotEdge edge)
{
    switch (edge) {
    case HotSpotEdge::Top:
        // QRect::bottom() and right() are the last row and column inside the rectangle, so only
        // that single line of pixels counts.
        return pointer.y() == screen.top();
    case HotSpotEdge::Bottom:
        return pointer.y() == screen.bottom();
    case HotSpotEdge::Left:
        return pointer.x() == screen.left();
    case HotSpotEdge::Right:
        return pointer.x() == screen.right();
    }
    return false;
}

int hotSpotTicks(int delayStep)
{
    return clampHotSpotDelay(delayStep) * 3 + 3;
}

bool HotSpotCounter::tick(bool onEdge, int delayStep)
{
    // Example for step 0 (N = 3): three on-edge ticks raise the count to 3. The fourth tick resets
    // it and shows the window only if the pointer is on the edge then; otherwise counting starts
    // again from 0.
    if (m_count == hotSpotTicks(delayStep)) {
        m_count = 0;
        return onEdge;
    }
    if (onEdge)
        ++m_count;
    return false;
}
