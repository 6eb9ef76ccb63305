// Rules of the notes window: grips, resizing, snapping, placement after a
// change of resolution, the tab strip's arithmetic, fading, the hot spot, the
// trim count, the launch panel's snapping and first place, the taskbar edge,
// the keys and the drop shadow's geometry.
#include "core/ini/ini_file.h"
#include "core/settings/preferences_state.h"
#include "core/shell/fading.h"
#include "core/shell/form_keys.h"
#include "core/shell/frame_rules.h"
#include "core/shell/hot_spot.h"
#include "core/shell/launch_panel_snap.h"
#include "core/shell/on_screen.h"
#include "core/shell/shadow_geometry.h"
#include "core/shell/tab_layout.h"
#include "core/shell/taskbar_edge.h"
#include "core/shell/trim_counter.h"

#include <QtTest>

// The four types are declared as metatypes so they can be stored in QVariant; that lets them serve
// as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Grip)
Q_DECLARE_METATYPE(HotSpotEdge)
Q_DECLARE_METATYPE(FormKeyAction)
Q_DECLARE_METATYPE(std::optional<TaskBarEdge>)

namespace {

// The opacities a fade-in sets, tick by tick, until its timer stops.
QList<int> fadeInRun(int from, int target)
{
    // Each tick's alpha is recorded, including the alpha of the tick that reports stop, so the
    // list ends on the final opacity.
    QList<int> out;
    // The guard caps a run at 100 ticks, so a tick that never reports stop ends the loop and fails
    // the comparison instead of hanging the test.
    for (int alpha = from, guard = 0; guard < 100; ++guard) {
        const FadeInTick t = fadeInTick(alpha, target);
        alpha = t.alpha;
        out << alpha;
        if (t.stop)
            break;
    }
    return out;
}

// The opacities a fade-out sets, and the number of the tick that hides.
QPair<QList<int>, int> fadeOutRun(int from)
{
    // Ticks are numbered from 1, and the alpha returned by the hiding tick is not recorded, so the
    // list holds only the opacities set before the hide; -1 means nothing hid within 99 ticks.
    QList<int> out;
    int alpha = from;
    for (int tick = 1; tick < 100; ++tick) {
        const FadeOutTick t = fadeOutTick(alpha);
        alpha = t.alpha;
        if (t.hide)
            return { out, tick };
        out << alpha;
    }
    return { out, -1 };
}

// Gives values from `from` toward `to` in strides of `by`, counting up for a positive stride and
// down otherwise, and `to` is included only when a stride lands on it; steps(204, 4, -20) gives
// 204, 184, ..., 24, 4, eleven values.
QList<int> steps(int from, int to, int by)
{
    QList<int> out;
    for (int v = from; by > 0 ? v <= to : v >= to; v += by)
        out << v;
    return out;
}

} // namespace

// Each private slot is one QtTest test function, and a slot ending in _data fills the table that
// the slot of the same name without the suffix runs once per row.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    // Windows read from the settings, or left over by a display change, end
    // up on a screen at a size that can be used. Screens: 1024 x 768 with a
    // 40 px taskbar at the bottom; a second one of 800 x 600 on its right.
    void keepOnScreen_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QRect>("placed");
        // The work areas are the screens less 40 px at the bottom, 768 - 40 = 728 and 600 - 40 =
        // 560, and the second area starts at x 1024, where the first one ends.
        const QRect one(0, 0, 1024, 728), two(1024, 0, 800, 560);
        const QList<QRect> single { one }, both { one, two };
        QTest::newRow("well placed: unchanged")
            << QPoint(100, 50) << QSize(400, 300) << single << QRect(100, 50, 400, 300);
        // At 900,600 the visible part is 124 x 128, so the window is kept; at 990,100 in the row
        // after next only 34 px of width show, and the window is pulled back to 624.
        QTest::newRow("partly off, enough visible: unchanged")
            << QPoint(900, 600) << QSize(400, 300) << single << QRect(900, 600, 400, 300);
        // 624 = 1024 - 400 and 428 = 728 - 300, so the window moves only far enough to lie wholly
        // inside the area.
        QTest::newRow("far beyond the screen: moved just inside")
            << QPoint(5000, 3000) << QSize(400, 300) << single << QRect(624, 428, 400, 300);
        QTest::newRow("less than the minimum visible: moved")
            << QPoint(990, 100) << QSize(400, 300) << single << QRect(624, 100, 400, 300);
        QTest::newRow("above and left of the screen")
            << QPoint(-1000, -299) << QSize(400, 300) << single << QRect(0, 0, 400, 300);
        // The width is cut to the area's 1024 and the negative height grows to the minimum of 77;
        // in the next row, with values near the int limits, the position still ends at 0,0.
        QTest::newRow("huge width, negative height")
            << QPoint(0, 0) << QSize(999999999, -500) << single << QRect(0, 0, 1024, 77);
        QTest::newRow("extreme position and size")
            << QPoint(2147483000, -2147483000) << QSize(2147483647, 1) << single << QRect(0, 0, 1024, 77);
        QTest::newRow("below the minimum: grown")
            << QPoint(10, 10) << QSize(20, 20) << single << QRect(10, 10, 75, 77);
        QTest::newRow("on the second screen: kept there")
            << QPoint(1100, 100) << QSize(400, 300) << both << QRect(1100, 100, 400, 300);
        QTest::newRow("too big for the second screen: fitted to it")
            << QPoint(1100, 0) << QSize(900, 700) << both << QRect(1100, 0, 800, 560);
        // 1424 = 1024 + 800 - 400, so the window lands inside the second area against its right
        // edge; the next row sends a window below the first screen to y 428 = 728 - 300.
        QTest::newRow("beyond the second screen: onto it")
            << QPoint(4000, 200) << QSize(400, 300) << both << QRect(1424, 200, 400, 300);
        QTest::newRow("below the first screen: onto it")
            << QPoint(100, 2000) << QSize(400, 300) << both << QRect(100, 428, 400, 300);
        // With no areas only the size is bounded, the width to 32767 and the height up to 77, and
        // the position is left as given.
        QTest::newRow("no screen: size bounded only") << QPoint(5000, 3000) << QSize(999999999, -500)
                                                      << QList<QRect> {} << QRect(5000, 3000, 32767, 77);
    }
    void keepOnScreen()
    {
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, placed);
        // Wherever a window was grown in these rows, the minimum passed here shows up as 75 x 77.
        QCOMPARE(::keepOnScreen(pos, size, QSize(MinWindowWidth, MinWindowHeight), areas), placed);
    }

    void grips_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Grip>("grip");
        // A 200 x 100 window.
        QTest::newRow("top-left corner") << QPoint(11, 11) << Grip::TopLeft;
        QTest::newRow("top-right corner") << QPoint(188, 0) << Grip::TopRight;
        QTest::newRow("top edge") << QPoint(12, 2) << Grip::Top;
        QTest::newRow("below top edge") << QPoint(100, 3) << Grip::None;
        QTest::newRow("bottom edge") << QPoint(100, 97) << Grip::Bottom;
        QTest::newRow("bottom-left along bottom") << QPoint(11, 99) << Grip::BottomLeft;
        QTest::newRow("bottom-left strip above") << QPoint(1, 87) << Grip::BottomLeft;
        QTest::newRow("above that strip is the left edge") << QPoint(1, 86) << Grip::Left;
        // From y 87 down, the outermost columns belong to the bottom corner grips, while 2,90 has
        // no grip although 2,50 is on the left edge, so beside that strip the third column of the
        // left edge is dropped.
        QTest::newRow("beside the strip is nothing") << QPoint(2, 90) << Grip::None;
        QTest::newRow("bottom-right along bottom") << QPoint(188, 98) << Grip::BottomRight;
        QTest::newRow("bottom-right strip above") << QPoint(198, 87) << Grip::BottomRight;
        QTest::newRow("left edge") << QPoint(2, 50) << Grip::Left;
        QTest::newRow("right edge") << QPoint(197, 50) << Grip::Right;
        QTest::newRow("inside") << QPoint(100, 50) << Grip::None;
        // x 200 is the first column past the window's width, so it has no grip.
        QTest::newRow("outside") << QPoint(200, 50) << Grip::None;
    }
    void grips()
    {
        QFETCH(QPoint, point);
        QFETCH(Grip, grip);
        QCOMPARE(gripAt(point, QSize(200, 100)), grip);
    }

    void resizeKeepsMinimum_data()
    {
        QTest::addColumn<Grip>("grip");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("result");
        const QRect start(100, 100, 200, 150);
        // Only the coordinates the grip moves take the delta, so the 99 px of y do nothing for a
        // Right grip.
        QTest::newRow("right wider") << Grip::Right << QPoint(30, 99) << QRect(100, 100, 230, 150);
        QTest::newRow("left narrower") << Grip::Left << QPoint(20, 0) << QRect(120, 100, 180, 150);
        QTest::newRow("top-left grow") << Grip::TopLeft << QPoint(-10, -20) << QRect(90, 80, 210, 170);
        // The top-left corner stays at 100,100 while the size stops at the minimum of 75 x 77.
        QTest::newRow("bottom-right shrink below min")
            << Grip::BottomRight << QPoint(-500, -500) << QRect(100, 100, 75, 77);
        // 225 = 300 - 75, because the width stops at 75 and x moves so the right edge stays at
        // 300; likewise 173 = 250 - 77 keeps the bottom edge when the top grip passes the minimum.
        QTest::newRow("left shrink below min keeps right edge")
            << Grip::Left << QPoint(500, 0) << QRect(225, 100, 75, 150);
        QTest::newRow("top shrink below min keeps bottom edge")
            << Grip::Top << QPoint(0, 500) << QRect(100, 173, 200, 77);
        QTest::newRow("no grip, no change") << Grip::None << QPoint(40, 40) << start;
    }
    void resizeKeepsMinimum()
    {
        QFETCH(Grip, grip);
        QFETCH(QPoint, delta);
        QFETCH(QRect, result);
        QCOMPARE(resizeByGrip(QRect(100, 100, 200, 150), grip, delta), result);
    }

    void snapping_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QPoint>("snapped");
        // 100 x 50 window in a work area of 0,0 - 1000 x 700.
        QTest::newRow("4 px from the left snaps") << QPoint(4, 300) << QPoint(0, 300);
        QTest::newRow("5 px from the left stays") << QPoint(5, 300) << QPoint(5, 300);
        QTest::newRow("past the left edge snaps back") << QPoint(-3, 300) << QPoint(0, 300);
        QTest::newRow("right edge 4 px away") << QPoint(896, 300) << QPoint(900, 300);
        QTest::newRow("right edge 5 px away stays") << QPoint(895, 300) << QPoint(895, 300);
        QTest::newRow("top and bottom") << QPoint(300, 2) << QPoint(300, 0);
        QTest::newRow("bottom") << QPoint(300, 648) << QPoint(300, 650);
        QTest::newRow("corner snaps both ways") << QPoint(898, 647) << QPoint(900, 650);
        QTest::newRow("far away") << QPoint(400, 300) << QPoint(400, 300);
    }
    void snapping()
    {
        QFETCH(QPoint, pos);
        QFETCH(QPoint, snapped);
        QCOMPARE(snapToWorkArea(pos, QSize(100, 50), QRect(0, 0, 1000, 700)), snapped);
    }

    void placementAfterResolutionChange_data()
    {
        QTest::addColumn<double>("rel");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        // The fraction times the new width is rounded half to even, so 2.5 gives 2 and 3.5 gives
        // 4, while 333.7 gives 334 and 0.5 of 1280 gives 640. Only x is compared, so the vertical
        // fraction 0 and the height 800 play no part.
        QTest::newRow("512 of 1024 to 1280") << 512.0 / 1024 << 1280 << 640;
        QTest::newRow("half rounds to even down") << 0.5 / 1000 * 5 << 1000 << 2; // 2.5
        QTest::newRow("half rounds to even up") << 3.5 / 1000 << 1000 << 4; // 3.5
        QTest::newRow("ordinary rounding") << 0.3337 << 1000 << 334;
    }
    void placementAfterResolutionChange()
    {
        QFETCH(double, rel);
        QFETCH(int, width);
        QFETCH(int, left);
        QCOMPARE(placeByFractions(rel, 0, QSize(width, 800)).x(), left);
    }

    void tabLayout()
    {
        // Each tab is its text width plus 9 (20 → 29, 35 → 44, 10 → 19). The first tab starts at 1
        // and each next one 1 px after the previous ends: 1 + 29 + 1 = 31, and 31 + 44 + 1 = 76.
        const auto tabs = layoutTabs({ 20, 35, 10 });
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[0].left, 1);
        QCOMPARE(tabs[0].width, 29);
        QCOMPARE(tabs[1].left, 31);
        QCOMPARE(tabs[2].left, 31 + 44 + 1);
        // The strip reaches to the end of the last tab plus 1: 76 + 19 + 1 = 96.
        QCOMPARE(stripWidthFor(tabs), 76 + 19 + 1);
        // A tab's fit width is its left, plus both values passed, plus its width, plus 7; for the
        // first tab that is 1 + 18 + 29 + 17 + 7 = 72.
        QCOMPARE(tabFitWidths(tabs, 18, 17),
            (QList<int> { 1 + 18 + 29 + 17 + 7, 31 + 18 + 44 + 17 + 7, 76 + 18 + 19 + 17 + 7 }));
    }

    void overflowHysteresis()
    {
        // Three equal tabs give lefts 1, 31 and 61, each 29 wide, with fits of 72, 102 and 132.
        // justWide is the last fit plus SidePanelExtra, the least width at which all three show
        // while the button is hidden.
        const auto tabs = layoutTabs({ 20, 20, 20 });
        const auto fits = tabFitWidths(tabs, 18, 17);
        const int justWide = fits.last() + SidePanelExtra;

        auto s = computeOverflow(tabs, fits, justWide, false, true);
        QVERIFY(!s.overflowed);
        QCOMPARE(s.leadingVisible, 3);
        QCOMPARE(s.stripWidth, stripWidthFor(tabs));

        // One pixel less hides only the last tab, and the strip then ends after the second one, at
        // 31 + 29 + 1 = 61.
        s = computeOverflow(tabs, fits, justWide - 1, false, true);
        QVERIFY(s.overflowed);
        QCOMPARE(s.visible, (QList<bool> { true, true, false }));
        QCOMPARE(s.leadingVisible, 2);
        QCOMPARE(s.stripWidth, tabs[1].left + tabs[1].width + 1);

        // With the button shown the last tab needs 16 pixels more.
        QVERIFY(computeOverflow(tabs, fits, justWide - 1 + 16, true, true).overflowed);
        // While the overflow button is shown the threshold is 16 px higher, so a strip that has
        // overflowed needs justWide + 16 to show every tab again. For widths from justWide to
        // justWide + 15, the result therefore depends on whether the button is already shown.
        QVERIFY(!computeOverflow(tabs, fits, justWide - 1 + 17, true, true).overflowed);
        // Without the side panel 12 pixels less are needed.
        QVERIFY(!computeOverflow(tabs, fits, justWide - 12, false, false).overflowed);
    }

    void overflowNothingFits()
    {
        const auto tabs = layoutTabs({ 20, 20 });
        // A width of 10 is below the first fit of 72, so no tab counts as visible and the strip's
        // width drops to 0.
        const auto s = computeOverflow(tabs, tabFitWidths(tabs, 18, 17), 10, false, true);
        QCOMPARE(s.leadingVisible, 0);
        QCOMPARE(s.stripWidth, 0);
    }

    void dragThreshold_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("drag");
        // A drag starts at 7 px on either axis in either direction. The point -6,6 lies about 8.5
        // px away in a straight line yet starts nothing, so each axis is checked on its own rather
        // than by distance.
        QTest::newRow("6 right") << 6 << 0 << false;
        QTest::newRow("6 and 6") << -6 << 6 << false;
        QTest::newRow("7 right") << 7 << 0 << true;
        QTest::newRow("7 up") << 0 << -7 << true;
    }
    void dragThreshold()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, drag);
        QCOMPARE(dragStarted(dx, dy), drag);
    }

    // ------------------------------------------------------------ fading

    void fadeIn_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<int>>("alphas");
        // A fade-in rises 20 per tick and its last step is cut to the target: 220 + 20 would pass
        // 224, so the run ends 220, 224. From 64 the strides land on 224 exactly, and a start at
        // or above the target gives a single tick that keeps the value and stops.
        QTest::newRow("0 to 224 ends on the target") << 0 << 224 << (steps(20, 220, 20) << 224);
        QTest::newRow("0 to 200 lands on a step") << 0 << 200 << steps(20, 200, 20);
        QTest::newRow("from a fade-out at 64") << 64 << 224 << (steps(84, 204, 20) << 224);
        QTest::newRow("already on the target") << 224 << 224 << QList<int> { 224 };
        QTest::newRow("above the target stays") << 250 << 224 << QList<int> { 250 };
        QTest::newRow("0 to 255") << 0 << 255 << (steps(20, 240, 20) << 255);
    }
    void fadeIn()
    {
        QFETCH(int, from);
        QFETCH(int, target);
        QFETCH(QList<int>, alphas);
        QCOMPARE(fadeInRun(from, target), alphas);
    }

    void fadeOut_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("alphas");
        QTest::addColumn<int>("hidingTick");
        // A fade-out drops 20 per tick and clamps at 0, and reaching 0 does not hide; the
        // following tick does. From 224 the twelfth tick sets 0 and the thirteenth hides, from 200
        // the tenth sets 0 and the eleventh hides, and from 0 the first tick hides.
        QTest::newRow("224 down to 4, clamped to 0") << 224 << (steps(204, 4, -20) << 0) << 13;
        QTest::newRow("200 reaches 0 on a step") << 200 << steps(180, 0, -20) << 11;
        QTest::newRow("already 0 hides at once") << 0 << QList<int> {} << 1;
        QTest::newRow("a fade-in stopped at 20") << 20 << QList<int> { 0 } << 2;
    }
    void fadeOut()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, alphas);
        QFETCH(int, hidingTick);
        const auto run = fadeOutRun(from);
        QCOMPARE(run.first, alphas);
        QCOMPARE(run.second, hidingTick);
    }

    void splashFade_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("stepsBeforeEnd");
        // 255 / 15 gives 17 ticks, while 20 goes to 5 and then to 0 by clamping, which is 2 ticks.
        QTest::newRow("255 in 17 steps of 15") << 255 << 17;
        QTest::newRow("0 ends at once") << 0 << 0;
        QTest::newRow("a value off the steps never goes below 0") << 20 << 2;
    }
    void splashFade()
    {
        QFETCH(int, from);
        QFETCH(int, stepsBeforeEnd);
        int opacity = from;
        int n = 0;
        // The tick that reports end is not counted. Every counted tick must lower the opacity
        // without going below 0, and the cap of 100 makes a fade that never ends fail instead of
        // hang.
        for (SplashTick t = splashFadeTick(opacity); !t.end; t = splashFadeTick(opacity)) {
            QVERIFY(t.opacity >= 0 && t.opacity < opacity);
            opacity = t.opacity;
            QVERIFY(++n <= 100);
        }
        QCOMPARE(n, stepsBeforeEnd);
        QCOMPARE(opacity, 0);
    }

    // ------------------------------------------------------------ hot spot

    void hotSpotEdges_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<HotSpotEdge>("edge");
        QTest::addColumn<bool>("on");
        // A 1024 x 768 screen.
        QTest::newRow("left column") << QPoint(0, 300) << HotSpotEdge::Left << true;
        QTest::newRow("one right of it") << QPoint(1, 300) << HotSpotEdge::Left << false;
        QTest::newRow("right column") << QPoint(1023, 5) << HotSpotEdge::Right << true;
        QTest::newRow("width is outside") << QPoint(1024, 5) << HotSpotEdge::Right << false;
        QTest::newRow("top row") << QPoint(500, 0) << HotSpotEdge::Top << true;
        QTest::newRow("bottom row") << QPoint(500, 767) << HotSpotEdge::Bottom << true;
        QTest::newRow("top is not the left edge") << QPoint(500, 0) << HotSpotEdge::Left << false;
    }
    void hotSpotEdges()
    {
        QFETCH(QPoint, pointer);
        QFETCH(HotSpotEdge, edge);
        QFETCH(bool, on);
        QCOMPARE(pointerOnEdge(pointer, QRect(0, 0, 1024, 768), edge), on);
    }

    void hotSpotCounter_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("ticks"); // E on the edge, . away from it
        QTest::addColumn<int>("showsAtTick"); // 1-based; 0: never
        // The pointer must rest for 4 + 3 × delay ticks (4, 7, 10 or 13), and the row names put 4
        // ticks at 0.8 s, so one tick is 200 ms. A delay of 7 behaves like 3.
        QTest::newRow("delay 0 rests: 0.8 s") << 0 << "EEEE" << 4;
        QTest::newRow("delay 1 rests: 1.4 s") << 1 << "EEEEEEE" << 7;
        QTest::newRow("delay 2 rests: 2.0 s") << 2 << "EEEEEEEEEE" << 10;
        QTest::newRow("delay 3 rests: 2.6 s") << 3 << "EEEEEEEEEEEEE" << 13;
        QTest::newRow("delay 3 one tick short") << 3 << "EEEEEEEEEEEE" << 0;
        // Away ticks do not reset the count until it is one short of what is needed; the tick
        // after that is the check. E.E.EE has four edge ticks and shows on the sixth tick; E.E.E.E
        // is away at the check and never shows; EEE.EEEE resets at tick 4 and shows on tick 8,
        // after four more edge ticks.
        QTest::newRow("three short visits then a tick") << 0 << "E.E.EE" << 6;
        QTest::newRow("the check tick away from the edge") << 0 << "E.E.E.E" << 0;
        QTest::newRow("away at the checking tick resets") << 0 << "EEE.EEEE" << 8;
        QTest::newRow("never on the edge") << 0 << "........" << 0;
        QTest::newRow("a delay out of range counts as 3") << 7 << "EEEEEEEEEEEEE" << 13;
    }
    void hotSpotCounter()
    {
        QFETCH(int, delay);
        QFETCH(QString, ticks);
        QFETCH(int, showsAtTick);
        HotSpotCounter counter;
        int shownAt = 0;
        for (int i = 0; i < ticks.size(); ++i) {
            if (counter.tick(ticks[i] == 'E', delay)) {
                // A row may show at most once, and a second show fails here.
                QCOMPARE(shownAt, 0);
                shownAt = i + 1;
            }
        }
        QCOMPARE(shownAt, showsAtTick);
    }

    void hotSpotCheckResetsCount()
    {
        // Three edge ticks at delay 0 make the fourth tick the check, and being away on it returns
        // false and sets the count to 0.
        HotSpotCounter counter;
        for (int i = 0; i < 3; ++i)
            counter.tick(true, 0);
        QVERIFY(!counter.tick(false, 0)); // the check: away, nothing shown
        QCOMPARE(counter.count(), 0);
    }

    // ------------------------------------------------------------ trim timer

    void trimCounterGivesNineTrimsThenStops()
    {
        // The tenth tick returns Stop with the count back at 0, and the second round shows the
        // same counter starts over without being rebuilt.
        TrimCounter c;
        for (int round = 0; round < 2; ++round) {
            for (int i = 1; i <= 9; ++i)
                QCOMPARE(c.tick(), TrimCounter::Tick::Trim);
            QCOMPARE(c.tick(), TrimCounter::Tick::Stop);
            QCOMPARE(c.count(), 0);
        }
    }

    // ------------------------------------------------------------ launch panel

    void launchPanelSnapping_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("placed");
        // A 54 x 20 panel on a 1024 x 768 desktop.
        const QRect full(0, 0, 1024, 768);
        // Each taskbar is 30 px thick, so the work areas end at 738 at the bottom, at 994 on the
        // right, and start at 30 at the top.
        const QRect taskbarBottom(0, 0, 1024, 738);
        const QRect taskbarRight(0, 0, 994, 768);
        const QRect taskbarTop(0, 30, 1024, 738);
        // The panel snaps at a gap of 5 px or less and stays at 6, one pixel wider than the notes
        // window's snap, which needs a gap under 5.
        QTest::newRow("5 from the top snaps") << QPoint(300, 35) << taskbarTop << QPoint(300, 30);
        QTest::newRow("6 from the top stays") << QPoint(300, 36) << taskbarTop << QPoint(300, 36);
        QTest::newRow("5 from the left snaps") << QPoint(5, 300) << full << QPoint(0, 300);
        QTest::newRow("6 from the left stays") << QPoint(6, 300) << full << QPoint(6, 300);
        // 713 + 20 = 733 is 5 above the area's bottom of 738, so y becomes 718 and the panel sits
        // just above the taskbar.
        QTest::newRow("bottom snaps above the taskbar")
            << QPoint(300, 713) << taskbarBottom << QPoint(300, 718);
        QTest::newRow("bottom 6 away stays") << QPoint(300, 712) << taskbarBottom << QPoint(300, 712);
        // On the right the panel snaps to the desktop width passed as 1024, not to the work area's
        // 994. 965 + 54 = 1019 is 5 short of 1024, which gives x 970, under the taskbar.
        QTest::newRow("right edge of the desktop, under a right taskbar")
            << QPoint(965, 300) << taskbarRight << QPoint(970, 300);
        QTest::newRow("right 6 away stays") << QPoint(964, 300) << taskbarRight << QPoint(964, 300);
        QTest::newRow("past the left edge is pulled in") << QPoint(-40, 300) << full << QPoint(0, 300);
        // 748 = 768 - 20, so a panel past the bottom is pulled wholly inside, as a panel at -40 is
        // pulled to x 0.
        QTest::newRow("past the bottom is pulled in") << QPoint(300, 900) << full << QPoint(300, 748);
        QTest::newRow("far from every edge") << QPoint(400, 400) << full << QPoint(400, 400);
    }
    void launchPanelSnapping()
    {
        QFETCH(QPoint, pos);
        QFETCH(QRect, workArea);
        QFETCH(QPoint, placed);
        QCOMPARE(snapLaunchPanel(pos, QSize(54, 20), workArea, 1024), placed);
    }

    // ------------------------------------------------------------ drop shadow

    // The shadow's window goes around the shaded window, which keeps its own
    // geometry: one is the other with the margins, both ways, at a screen
    // corner too (the shadow then reaches past the screen).
    void shadowRect_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("shadow");
        // With margins of 6 left, 5 top, 8 right and 9 bottom, 100 - 6 = 94, 200 - 5 = 195, 300 +
        // 14 = 314 and 150 + 14 = 164.
        QTest::newRow("anywhere") << QRect(100, 200, 300, 150) << QRect(94, 195, 314, 164);
        QTest::newRow("at the top left corner") << QRect(0, 0, 300, 150) << QRect(-6, -5, 314, 164);
        QTest::newRow("launch panel at the bottom right")
            << QRect(970, 748, 54, 20) << QRect(964, 743, 68, 34);
        QTest::newRow("least notes window") << QRect(10, 10, 75, 77) << QRect(4, 5, 89, 91);
    }
    void shadowRect()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, shadow);
        // The three later checks show the conversions are inverses. windowRectInShadow gives the
        // window's place relative to the shadow's top left (at 6,5, in the window's size), so
        // moving it by the shadow's position gives the window back.
        QCOMPARE(shadowMargins(), QMargins(6, 5, 8, 9));
        QCOMPARE(shadowRectAround(window), shadow);
        QCOMPARE(windowRectWithin(shadow), window);
        QCOMPARE(windowRectInShadow(window.size()).translated(shadow.topLeft()), window);
    }

    // How dark each pixel of the shadow's window is around a 300 x 150
    // window (the shadow's window is 314 x 164, the window at 6,5): nothing
    // over the window, darkest where the shadow falls right and down,
    // fading out to one faint pixel at every outer edge, nothing beyond.
    void shadowAlpha_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("alpha");
        // In the shadow's coordinates the window covers x 6..305 and y 5..154, where the alpha is
        // 0. The darkest alpha lies just right of the window at x 306 and below it at y 156, and
        // the top and left sides are lighter, at 34 and 50 next to the window.
        QTest::newRow("window: top left corner") << QPoint(6, 5) << 0;
        QTest::newRow("window: bottom right corner") << QPoint(305, 154) << 0;
        QTest::newRow("window: middle") << QPoint(150, 80) << 0;
        QTest::newRow("right of the window, where it falls") << QPoint(306, 80) << ShadowDarkest;
        QTest::newRow("below the window, where it falls") << QPoint(150, 156) << ShadowDarkest;
        QTest::newRow("left of the window") << QPoint(5, 80) << 50;
        QTest::newRow("above the window") << QPoint(150, 4) << 34;
        QTest::newRow("outermost on the left") << QPoint(0, 80) << 1;
        QTest::newRow("outermost on the right") << QPoint(313, 80) << 1;
        QTest::newRow("outermost at the top") << QPoint(150, 0) << 1;
        QTest::newRow("outermost at the bottom") << QPoint(150, 163) << 1;
        QTest::newRow("beyond the left") << QPoint(-1, 80) << 0;
        QTest::newRow("beyond the bottom") << QPoint(150, 164) << 0;
        // The outer corners are rounded: 0,0 is 0 although the middle of each outer edge is 1, and
        // 310,160, inside the bottom-right rounding, still has 8.
        QTest::newRow("round corner: top left") << QPoint(0, 0) << 0;
        QTest::newRow("round corner: bottom right") << QPoint(310, 160) << 8;
    }
    void shadowAlpha()
    {
        QFETCH(QPoint, at);
        QFETCH(int, alpha);
        QCOMPARE(shadowAlphaAt(at, QSize(300, 150)), alpha);
    }

    // Going away from the window the shadow only ever gets lighter, on
    // every side.
    void shadowFadesOutward()
    {
        const QSize window(300, 150);
        // The shadow's rect is moved to the origin so its coordinates match those shadowAlphaAt
        // takes.
        const QRect shadow(QPoint(0, 0), shadowRectAround(QRect(QPoint(0, 0), window)).size());
        const QRect shaded = windowRectInShadow(window);
        const QPoint steps[] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
        // Each walk starts one pixel outside the window on the middle lines (y 80, or x 150) and
        // goes outward until it leaves the shadow's rect.
        const QPoint starts[] = { { shaded.left() - 1, 80 }, { shaded.right() + 1, 80 },
            { 150, shaded.top() - 1 }, { 150, shaded.bottom() + 1 } };
        for (int side = 0; side < 4; ++side) {
            // `last` starts at 255 so the first pixel passes. Each later pixel must be no darker
            // than the one before, and every pixel out to the outermost must stay above 0.
            int last = 255;
            for (QPoint p = starts[side]; shadow.contains(p); p += steps[side]) {
                const int a = shadowAlphaAt(p, window);
                QVERIFY2(a <= last && a > 0, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
                last = a;
            }
        }
    }

    // The first place is the work area's corner by the tray, wherever the
    // taskbar lies; a 54 x 20 panel on a 1024 x 768 desktop.
    void launchPanelFirstPlace_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("placed");
        // 970 = 1024 - 54 and 718 = 738 - 20; a right taskbar gives 940 = 994 - 54 and 748 = 768 -
        // 20, a left one x 60 and a top one y 30. An empty work area falls back to the screen's
        // corner.
        QTest::newRow("taskbar at the bottom: above its right end")
            << QRect(0, 0, 1024, 738) << QPoint(970, 718);
        QTest::newRow("taskbar at the top: below its right end")
            << QRect(0, 30, 1024, 738) << QPoint(970, 30);
        QTest::newRow("taskbar on the right: beside its lower end")
            << QRect(0, 0, 994, 768) << QPoint(940, 748);
        QTest::newRow("taskbar on the left: beside its lower end")
            << QRect(60, 0, 964, 768) << QPoint(60, 748);
        QTest::newRow("no taskbar: lower right corner") << QRect(0, 0, 1024, 768) << QPoint(970, 748);
        QTest::newRow("work area unknown: the screen's corner") << QRect() << QPoint(970, 748);
    }
    void launchPanelFirstPlace()
    {
        QFETCH(QRect, workArea);
        QFETCH(QPoint, placed);
        const QRect screen(0, 0, 1024, 768);
        const QSize panel(54, 20);
        QCOMPARE(::launchPanelFirstPlace(screen, workArea, panel), placed);
        // The snapping leaves it there, and it is clear of a notes window
        // centred on the screen.
        const QRect area = workArea.isEmpty() ? screen : workArea;
        // Snapping uses the same fallback to the screen when the work area is empty; a first place
        // that snapping moved would shift on the first drag.
        QCOMPARE(snapLaunchPanel(placed, panel, area, screen.width()), placed);
        // A 400 x 300 notes window centred on 1024 x 768 covers x 312..711 and y 234..533, well
        // away from every corner place.
        const QRect notesWindow(QPoint(512 - 200, 384 - 150), QSize(400, 300));
        QVERIFY(!notesWindow.intersects(QRect(placed, panel)));
    }

    // ------------------------------------------------------------ taskbar edge

    void taskBarEdge_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<std::optional<TaskBarEdge>>("edge");
        // The edge is the side on which the work area falls short of the 1024 x 768 screen; a work
        // area covering the whole screen and an empty one both give no edge.
        QTest::newRow("bottom") << QRect(0, 0, 1024, 738) << std::optional(TaskBarEdge::Bottom);
        QTest::newRow("top") << QRect(0, 30, 1024, 738) << std::optional(TaskBarEdge::Top);
        QTest::newRow("left") << QRect(60, 0, 964, 768) << std::optional(TaskBarEdge::Left);
        QTest::newRow("right") << QRect(0, 0, 964, 768) << std::optional(TaskBarEdge::Right);
        QTest::newRow("none") << QRect(0, 0, 1024, 768) << std::optional<TaskBarEdge>();
        QTest::newRow("unknown work area") << QRect() << std::optional<TaskBarEdge>();
    }
    void taskBarEdge()
    {
        QFETCH(QRect, workArea);
        QFETCH(std::optional<TaskBarEdge>, edge);
        QCOMPARE(taskBarEdgeFromWorkArea(QRect(0, 0, 1024, 768), workArea), edge);
    }

    // ------------------------------------------------------------ keys

    void formKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<bool>("dragShown");
        QTest::addColumn<bool>("taskReady");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("notes");
        QTest::addColumn<QList<FormKeyAction>>("actions");
        using A = FormKeyAction;
        // Default-constructed modifiers hold no flag, so `none` means no modifier key is down.
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // The lambda returns QTestData& so the << chain of column values continues after the row's
        // name.
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        // Columns come in order: key, modifiers, drag shown, task ready, locked, note count, and
        // the expected actions.
        row("Esc hides") << int(Qt::Key_Escape) << none << false << false << false << 2
                         << QList { A::HideNotes };
        // Esc while a tab drag is shown gives only the disarm, not the hide.
        row("Esc during a tab drag disarms")
            << int(Qt::Key_Escape) << none << true << false << false << 2 << QList { A::DisarmTabDrag };
        // Delete and Space act on a task only when the task is ready; otherwise the list is empty
        // and the key is left alone.
        row("Delete in a to-do list")
            << int(Qt::Key_Delete) << none << false << true << false << 2 << QList { A::DeleteTask };
        row("Delete elsewhere does nothing")
            << int(Qt::Key_Delete) << none << false << false << false << 2 << QList<A> {};
        row("Space in a to-do list") << int(Qt::Key_Space) << none << false << true << false << 2
                                     << QList { A::ToggleTask };
        row("Space while editing a task")
            << int(Qt::Key_Space) << none << false << false << false << 2 << QList<A> {};
        row("Alt+Right") << int(Qt::Key_Right) << alt << false << false << false << 2 << QList { A::NextTab };
        row("Right alone") << int(Qt::Key_Right) << none << false << false << false << 2 << QList<A> {};
        row("Ctrl+F6") << int(Qt::Key_F6) << ctrl << false << false << false << 2 << QList { A::NextTab };
        row("Alt+Left") << int(Qt::Key_Left) << alt << false << false << false << 2 << QList { A::PrevTab };
        row("Ctrl+N") << int(Qt::Key_N) << ctrl << false << false << false << 2 << QList { A::NewNote };
        // Shift is ignored for Ctrl+N, but not for F: Ctrl+Shift+F searches, even with one note,
        // while Ctrl+F gives nothing.
        row("Ctrl+Shift+N: Shift is not looked at") << int(Qt::Key_N) << (ctrl | Qt::ShiftModifier) << false
                                                    << false << false << 2 << QList { A::NewNote };
        row("N alone types") << int(Qt::Key_N) << none << false << false << false << 2 << QList<A> {};
        row("Ctrl+Q") << int(Qt::Key_Q) << ctrl << false << false << false << 2 << QList { A::QuickNote };
        row("F2") << int(Qt::Key_F2) << none << false << false << false << 2 << QList { A::RenameNote };
        row("F1") << int(Qt::Key_F1) << none << false << false << false << 2 << QList { A::Introduction };
        // Alt+Delete deletes a note only with at least two notes and the note unlocked. The locked
        // row has 3 notes, so the lock alone blocks it.
        row("Alt+Delete with two notes")
            << int(Qt::Key_Delete) << alt << false << false << false << 2 << QList { A::DeleteNote };
        row("Alt+Delete with one note")
            << int(Qt::Key_Delete) << alt << false << false << false << 1 << QList<A> {};
        row("Alt+Delete on a locked note")
            << int(Qt::Key_Delete) << alt << false << false << true << 3 << QList<A> {};
        // With a task ready, Alt+Delete gives both actions, task first, and comparing the lists
        // checks that order too.
        row("Alt+Delete in a to-do list does both") << int(Qt::Key_Delete) << alt << false << true << false
                                                    << 2 << QList { A::DeleteTask, A::DeleteNote };
        row("F11") << int(Qt::Key_F11) << none << false << false << false << 2 << QList { A::LockUnlock };
        row("F8") << int(Qt::Key_F8) << none << false << false << false << 2 << QList { A::NewReminder };
        row("Alt+A") << int(Qt::Key_A) << alt << false << false << false << 2 << QList { A::ArrangeNotes };
        row("Ctrl+A is the editor's")
            << int(Qt::Key_A) << ctrl << false << false << false << 2 << QList<A> {};
        row("Ctrl+Shift+F") << int(Qt::Key_F) << (ctrl | Qt::ShiftModifier) << false << false << false << 1
                            << QList { A::SearchNotes };
        row("Ctrl+F is the editor's Find")
            << int(Qt::Key_F) << ctrl << false << false << false << 2 << QList<A> {};
    }
    void formKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(bool, dragShown);
        QFETCH(bool, taskReady);
        QFETCH(bool, locked);
        QFETCH(int, notes);
        QFETCH(QList<FormKeyAction>, actions);
        // The aggregate is filled in field order: drag shown, task ready, locked, note count.
        const FormKeyState state { dragShown, taskReady, locked, notes };
        QCOMPARE(formKeyActions(key, mods, state), actions);
    }

    // ------------------------------------------------------------ preferences read for the shell

    void preferencesForTheShell_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("fades");
        QTest::addColumn<int>("opacity");
        QTest::addColumn<HotSpotEdge>("edge");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("hotKey");
        // An empty byte array is the missing file and yields the defaults: fading on, opacity 224,
        // the left edge, delay 0 and Shift+Ctrl+S.
        QTest::newRow("no file") << QByteArray() << true << 224 << HotSpotEdge::Left << 0 << "Shift+Ctrl+S";
        // AlphaBlend=0 turns fading off and makes the window opaque at 255, whatever AlphaValue
        // says.
        QTest::newRow("no alpha blending: opaque, no fade")
            << QByteArray("[Settings]\r\nAlphaBlend=0\r\nAlphaValue=100\r\n") << false << 255
            << HotSpotEdge::Left << 0 << "Shift+Ctrl+S";
        // AlphaFade=0 turns fading off, and the opacity is bounded to 64..255, so 300 gives 255
        // and, in the next row, 10 gives 64.
        QTest::newRow("fade off, opacity above the range")
            << QByteArray("[Settings]\r\nAlphaFade=0\r\nAlphaValue=300\r\n") << false << 255
            << HotSpotEdge::Left << 0 << "Shift+Ctrl+S";
        QTest::newRow("opacity below the range") << QByteArray("[Settings]\r\nAlphaValue=10\r\n") << true
                                                 << 64 << HotSpotEdge::Left << 0 << "Shift+Ctrl+S";
        // The edges are written as flags, and only Top is on here; Delay=7 is bounded to 3, as in
        // the hot spot counter.
        QTest::newRow("as the program writes the edges")
            << QByteArray("[Hot Spot]\r\nTop=1\r\nBottom=0\r\nLeft=0\r\nRight=0\r\nDelay=7\r\n") << true
            << 224 << HotSpotEdge::Top << 3 << "Shift+Ctrl+S";
        // Top=1 alone leaves Left at its default of on, and Left is taken over Top; in the next
        // row Right is taken over Left.
        QTest::newRow("top alone: the left default wins") << QByteArray("[Hot Spot]\r\nTop=1\r\n") << true
                                                          << 224 << HotSpotEdge::Left << 0 << "Shift+Ctrl+S";
        QTest::newRow("two edges on: the later one")
            << QByteArray("[Hot Spot]\r\nLeft=1\r\nRight=1\r\n") << true << 224 << HotSpotEdge::Right << 0
            << "Shift+Ctrl+S";
        QTest::newRow("another hot key") << QByteArray("[Settings]\r\nHotKey=Alt+F12\r\n") << true << 224
                                         << HotSpotEdge::Left << 0 << "Alt+F12";
        // A hot key that cannot be read yields an empty shortcut, whose text is "".
        QTest::newRow("an unreadable hot key is none") << QByteArray("[Settings]\r\nHotKey=Ctrl+Nothing\r\n")
                                                       << true << 224 << HotSpotEdge::Left << 0 << "";
    }
    void preferencesForTheShell()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, fades);
        QFETCH(int, opacity);
        QFETCH(HotSpotEdge, edge);
        QFETCH(int, delay);
        QFETCH(QString, hotKey);
        // The ini bytes use CRLF line ends and section headers.
        const auto p = PreferencesState::read(IniFile::fromBytes(ini));
        QCOMPARE(p.fades(), fades);
        QCOMPARE(p.targetOpacity(), opacity);
        QCOMPARE(p.HotSpotSide, edge);
        QCOMPARE(p.HotSpotDelay, delay);
        QCOMPARE(shortcutToText(p.HotKey), hotKey);
    }
};

// QTEST_GUILESS_MAIN builds main on a QCoreApplication, so no GUI is started. The moc include
// after it is needed because a Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
