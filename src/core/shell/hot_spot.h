#pragma once

#include <QPoint>
#include <QRect>

// The hot spot: resting the pointer on a chosen edge of the primary screen
// calls the notes window up after a delay of some 200 ms ticks.

inline constexpr int HotSpotIntervalMs = 200;

enum class HotSpotEdge
{
    Top,
    Bottom,
    Left,
    Right
};

// Whether the pointer lies on the edge: the first or last row or column of
// the screen.
bool pointerOnEdge(QPoint pointer, const QRect &screen, HotSpotEdge edge);

// The tick count N for a delay step 0..3 (out-of-range steps are clamped):
// 3, 6, 9, 12. Resting on the edge shows the window after N + 1 ticks.
int hotSpotTicks(int delayStep);

// Counts ticks spent on the edge. Leaving the edge does not reset the count;
// only the tick after it reached N does, showing the window when the pointer
// is on the edge at that tick.
class HotSpotCounter
{
public:
    // One tick; true when the window is to be shown.
    bool tick(bool onEdge, int delayStep);
    int count() const { return m_count; }

private:
    int m_count = 0;
};
