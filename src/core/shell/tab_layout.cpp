/*
 * Lays tabs out in a row and judges, by plain width arithmetic, which of them a window can show.
 * computeOverflow takes tabs from layoutTabs and fit widths from tabFitWidths built from those
 * same tabs, matched index for index.
 */
#include "core/shell/tab_layout.h"

#include <cstdlib>

QList<TabGeometry> layoutTabs(const QList<int> &captionWidths)
{
    QList<TabGeometry> tabs;
    tabs.reserve(captionWidths.size());
    int x = 1;
    for (int w : captionWidths) {
        const TabGeometry t { x, w + TabPadding };
        tabs.append(t);
        // Captions 20 and 30 give tabs at 1 (width 29) and 31 (width 39); stripWidthFor then gives
        // 71.
        x += t.width + 1;
    }
    return tabs;
}

int stripWidthFor(const QList<TabGeometry> &tabs)
{
    return tabs.isEmpty() ? 1 : tabs.last().left + tabs.last().width + 1;
}

QList<int> tabFitWidths(const QList<TabGeometry> &tabs, int stripLeft, int scrollBarExtent)
{
    QList<int> fits;
    fits.reserve(tabs.size());
    for (const TabGeometry &t : tabs)
        fits.append(t.left + stripLeft + t.width + scrollBarExtent + 7);
    return fits;
}

OverflowState computeOverflow(const QList<TabGeometry> &tabs, const QList<int> &fitWidths, int windowWidth,
    bool overflowButtonVisible, bool sidePanelShown)
{
    OverflowState s;
    const int extra
        = (overflowButtonVisible ? OverflowButtonExtra : 0) + (sidePanelShown ? SidePanelExtra : 0);
    s.visible.reserve(tabs.size());
    for (int i = 0; i < tabs.size(); ++i) {
        // A missing fit width reads as 0, so such a tab shows unless the extra alone exceeds the
        // window width.
        const bool hidden = fitWidths.value(i) + extra > windowWidth;
        s.visible.append(!hidden);
        s.overflowed = s.overflowed || hidden;
    }
    // Only the run before the first hidden tab counts: visible tabs after a gap do not widen the
    // strip, and stripWidth stays 0 when the first tab is hidden.
    while (s.leadingVisible < s.visible.size() && s.visible[s.leadingVisible])
        ++s.leadingVisible;
    if (s.leadingVisible > 0) {
        const TabGeometry &last = tabs[s.leadingVisible - 1];
        s.stripWidth = last.left + last.width + 1;
    }
    return s;
}

bool dragStarted(int dx, int dy)
{
    return std::abs(dx) > DragThreshold || std::abs(dy) > DragThreshold;
}
