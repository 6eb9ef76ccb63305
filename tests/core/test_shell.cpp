// Rules of the notes window: grips, resizing, snapping, placement after a
// change of resolution, and the tab strip's arithmetic.
#include "shell/frame_rules.h"
#include "shell/tab_layout.h"

#include <QtTest>

Q_DECLARE_METATYPE(Grip)

class TestShell : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("beside the strip is nothing") << QPoint(2, 90) << Grip::None;
        QTest::newRow("bottom-right along bottom") << QPoint(188, 98) << Grip::BottomRight;
        QTest::newRow("bottom-right strip above") << QPoint(198, 87) << Grip::BottomRight;
        QTest::newRow("left edge") << QPoint(2, 50) << Grip::Left;
        QTest::newRow("right edge") << QPoint(197, 50) << Grip::Right;
        QTest::newRow("inside") << QPoint(100, 50) << Grip::None;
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
        QTest::newRow("right wider") << Grip::Right << QPoint(30, 99) << QRect(100, 100, 230, 150);
        QTest::newRow("left narrower") << Grip::Left << QPoint(20, 0) << QRect(120, 100, 180, 150);
        QTest::newRow("top-left grow") << Grip::TopLeft << QPoint(-10, -20) << QRect(90, 80, 210, 170);
        QTest::newRow("bottom-right shrink below min") << Grip::BottomRight << QPoint(-500, -500)
                                                       << QRect(100, 100, 75, 77);
        QTest::newRow("left shrink below min keeps right edge") << Grip::Left << QPoint(500, 0)
                                                                << QRect(225, 100, 75, 150);
        QTest::newRow("top shrink below min keeps bottom edge") << Grip::Top << QPoint(0, 500)
                                                                << QRect(100, 173, 200, 77);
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
        QTest::newRow("512 of 1024 to 1280") << 512.0 / 1024 << 1280 << 640;
        QTest::newRow("half rounds to even down") << 0.5 / 1000 * 5 << 1000 << 2;   // 2.5
        QTest::newRow("half rounds to even up") << 3.5 / 1000 << 1000 << 4;          // 3.5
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
        const auto tabs = layoutTabs({20, 35, 10});
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[0].left, 1);
        QCOMPARE(tabs[0].width, 29);
        QCOMPARE(tabs[1].left, 31);
        QCOMPARE(tabs[2].left, 31 + 44 + 1);
        QCOMPARE(stripWidthFor(tabs), 76 + 19 + 1);
        QCOMPARE(tabFitWidths(tabs, 18, 17), (QList<int>{1 + 18 + 29 + 17 + 7, 31 + 18 + 44 + 17 + 7, 76 + 18 + 19 + 17 + 7}));
    }

    void overflowHysteresis()
    {
        const auto tabs = layoutTabs({20, 20, 20});
        const auto fits = tabFitWidths(tabs, 18, 17);
        const int justWide = fits.last() + SidePanelExtra;

        auto s = computeOverflow(tabs, fits, justWide, false, true);
        QVERIFY(!s.overflowed);
        QCOMPARE(s.leadingVisible, 3);
        QCOMPARE(s.stripWidth, stripWidthFor(tabs));

        s = computeOverflow(tabs, fits, justWide - 1, false, true);
        QVERIFY(s.overflowed);
        QCOMPARE(s.visible, (QList<bool>{true, true, false}));
        QCOMPARE(s.leadingVisible, 2);
        QCOMPARE(s.stripWidth, tabs[1].left + tabs[1].width + 1);

        // With the button shown the last tab needs 16 pixels more.
        QVERIFY(computeOverflow(tabs, fits, justWide - 1 + 16, true, true).overflowed);
        QVERIFY(!computeOverflow(tabs, fits, justWide - 1 + 17, true, true).overflowed);
        // Without the side panel 12 pixels less are needed.
        QVERIFY(!computeOverflow(tabs, fits, justWide - 12, false, false).overflowed);
    }

    void overflowNothingFits()
    {
        const auto tabs = layoutTabs({20, 20});
        const auto s = computeOverflow(tabs, tabFitWidths(tabs, 18, 17), 10, false, true);
        QCOMPARE(s.leadingVisible, 0);
        QCOMPARE(s.stripWidth, 0);
    }

    void dragThreshold_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("drag");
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
};

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
