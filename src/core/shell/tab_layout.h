#pragma once

#include <QList>

// The tab strip's arithmetic, kept apart from the widgets so that a resize
// only compares numbers.

inline constexpr int TabPadding = 9; // a tab is its caption's width + 9
inline constexpr int OverflowButtonExtra = 16;
inline constexpr int SidePanelExtra = 12;
inline constexpr int DragThreshold = 6; // a drag starts beyond 6 pixels

struct TabGeometry
{
    int left = 0;
    int width = 0;
};

// Tabs laid out from left 1, each one pixel after the previous one.
QList<TabGeometry> layoutTabs(const QList<int> &captionWidths);
// Strip width for a full layout: the running position after the last tab.
int stripWidthFor(const QList<TabGeometry> &tabs);

// The smallest window width at which each tab fits.
QList<int> tabFitWidths(const QList<TabGeometry> &tabs, int stripLeft, int scrollBarExtent);

struct OverflowState
{
    QList<bool> visible; // per tab
    bool overflowed = false; // some tab is hidden: the ">" button shows
    int leadingVisible = 0; // tabs visible before the first hidden one
    int stripWidth = 0; // 0, or the right edge of the last leading tab + 1
};

// Which tabs show in a window of the given width. The button's current
// visibility enters the rule, so a hidden tab comes back only with 16 more
// pixels to spare (hysteresis).
OverflowState computeOverflow(const QList<TabGeometry> &tabs, const QList<int> &fitWidths, int windowWidth,
    bool overflowButtonVisible, bool sidePanelShown);

// Whether a pointer move from the press point starts a tab drag.
bool dragStarted(int dx, int dy);
