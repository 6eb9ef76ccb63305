// Drop shadows in the real program under openbox, with a compositing manager
// announced: the shadow windows lie around the notes window and the launch
// panel, above them and above another program's window as the notes window
// does, never take the focus, let a click beside the notes window through to
// the window below, go with the window and stay away once no compositor is
// announced; the stored places are the windows' own.
#include "build_paths.h"
#include "x_session.h"

#include <QtTest>

namespace {

constexpr int Deadline = 15000;

// The shadow reaches 6 px left, 5 up, 8 right and 9 down.
QRect shadowAround(const QRect &window)
{
    return window.adjusted(-6, -5, 8, 9);
}

} // namespace

class TestShadowE2E : public QObject
{
    Q_OBJECT
    std::unique_ptr<XSession> x;

    // The shown shadow window around the window; 0 when there is none.
    unsigned long shadowOf(unsigned long window) const
    {
        const QRect around = shadowAround(x->rootGeometry(window));
        for (unsigned long s : x->windowsByRole("drop-shadow"))
            if (x->isViewable(s) && x->rootGeometry(s) == around)
                return s;
        return 0;
    }
    bool above(unsigned long upper, unsigned long lower) const
    {
        const QList<unsigned long> order = x->stackingOrder();
        return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
    }
    bool click(QPoint at) const
    {
        return x->run(
                   "xdotool", { "mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1" })
            == 0;
    }

private slots:
    void initTestCase()
    {
        x = std::make_unique<XSession>();
        QString error;
        if (!x->start(&error))
            QSKIP(qPrintable("no X session: " + error));
        if (!x->startTray(&error))
            QSKIP(qPrintable("no tray host: " + error));
    }
    void cleanupTestCase() { x.reset(); }

    void shadowsUnderOpenbox()
    {
        QVERIFY(x->announceCompositor(true));
        // Stay Visible: the notes window stays when another window is
        // clicked, so that the shadow can be seen above that window.
        QuillmereRun p(*x, quillmereExe(),
            "[Settings]\r\nShowSplash=0\r\nAlphaFade=0\r\nDropShadow=1\r\nLPDropShadow=1\r\n"
            "[WindowsProps]\r\nXPos=280\r\nYPos=300\r\nWidth=329\r\nHeight=114\r\nStayVisible=1\r\n"
            "FirstLaunch_100=0\r\n[LaunchPanel]\r\nVisible=1\r\nXPos=100\r\nYPos=100\r\n");
        QVERIFY(p.start());
        unsigned long panel = 0;
        QVERIFY(x->waitFor(
            [&] {
                panel = x->windowByRole("launch-panel");
                return x->isViewable(panel) && shadowOf(panel);
            },
            Deadline));
        QCOMPARE(x->rootGeometry(panel).topLeft(), QPoint(100, 100));
        QVERIFY(x->waitFor([&] { return above(shadowOf(panel), panel); }, Deadline));

        // Called up, the notes window stands where the settings put it, its
        // shadow around it and above it.
        QCOMPARE(p.startSecondCopy(), 0);
        unsigned long notes = 0;
        QVERIFY(x->waitFor(
            [&] {
                notes = x->windowByRole("notes");
                return x->isViewable(notes) && shadowOf(notes);
            },
            Deadline));
        QCOMPARE(x->rootGeometry(notes), QRect(280, 300, 329, 114));
        const unsigned long notesShadow = shadowOf(notes);
        QVERIFY(x->waitFor([&] { return above(notesShadow, notes); }, Deadline));

        // Another program's window comes under the notes window's right
        // margin; the topmost notes window and its shadow stay above it.
        const QPoint beside(280 + 329 + 4, 350);
        const unsigned long other = x->createOtherWindow();
        x->run("xdotool",
            { "windowmove", QString::number(other), QString::number(beside.x() - 100),
                QString::number(beside.y() - 60) });
        QVERIFY(x->waitFor([&] { return x->rootGeometry(other).contains(beside); }, Deadline));
        QVERIFY(x->waitFor([&] { return above(notesShadow, other) && above(notesShadow, notes); }, Deadline));

        // A click on the notes window makes it active, never its shadow; a
        // click in the shadow beside it reaches the window below.
        QVERIFY(click(QPoint(280 + 160, 300 + 50)));
        QVERIFY2(x->waitFor([&] { return x->activeWindow() == notes; }, Deadline),
            qPrintable(
                QString::number(x->activeWindow(), 16) + " active, not " + QString::number(notes, 16)));
        QVERIFY(click(beside));
        QVERIFY(x->waitFor([&] { return x->activeWindow() == other; }, Deadline));
        QVERIFY(x->isViewable(notesShadow));
        QVERIFY(x->waitFor([&] { return above(notesShadow, other); }, Deadline));
        QCOMPARE(x->rootGeometry(notes), QRect(280, 300, 329, 114));

        // Put away, the shadow goes; called up again, it comes back.
        QCOMPARE(p.startSecondCopy({ "--toggle" }), 0);
        QVERIFY(x->waitFor([&] { return !x->isViewable(notes) && !x->isViewable(notesShadow); }, Deadline));
        QCOMPARE(p.startSecondCopy({ "--toggle" }), 0);
        QVERIFY(x->waitFor([&] { return x->isViewable(notes) && shadowOf(notes); }, Deadline));

        // No compositor at the next showing: no shadow.
        QVERIFY(x->announceCompositor(false));
        QCOMPARE(p.startSecondCopy({ "--toggle" }), 0);
        QVERIFY(x->waitFor([&] { return !x->isViewable(notes); }, Deadline));
        QCOMPARE(p.startSecondCopy({ "--toggle" }), 0);
        QVERIFY(x->waitFor([&] { return x->isViewable(notes); }, Deadline));
        QCOMPARE(shadowOf(notes), 0ul);
        QVERIFY(shadowOf(panel));

        QVERIFY(p.terminate());
        const QByteArray settings = p.file("Settings.ini");
        QCOMPARE(iniValue(settings, "WindowsProps", "XPos"), QByteArray("280"));
        QCOMPARE(iniValue(settings, "WindowsProps", "YPos"), QByteArray("300"));
        QCOMPARE(iniValue(settings, "LaunchPanel", "XPos"), QByteArray("100"));
    }
};

QTEST_GUILESS_MAIN(TestShadowE2E)
#include "test_shadow.moc"
