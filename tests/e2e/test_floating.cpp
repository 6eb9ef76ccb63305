// Notes on the desktop in the real program: the windows listed in FTabs.ini
// come up after start-up where they were left, the close on SIGTERM writes
// the list and every window's place back, and the next start brings them
// back the same; a window hidden from the Alt-Tab list is so from its first
// showing.
#include "build_paths.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int Deadline = 15000;
const QByteArray NoSplash = "[Settings]\r\nShowSplash=0\r\n";

} // namespace

class TestFloatingE2E : public QObject
{
    Q_OBJECT
    std::unique_ptr<XSession> x;

    QList<QRect> floatingPlaces() const
    {
        QList<QRect> places;
        for (unsigned long w : x->windowsByRole("floating-note"))
            if (x->isViewable(w))
                places << x->rootGeometry(w);
        std::sort(places.begin(), places.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        return places;
    }

    // The window's _NET_WM_STATE as xprop shows it.
    QString netWmState(unsigned long window) const
    {
        QProcess xprop;
        xprop.setProcessEnvironment(x->environment());
        xprop.start(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE") });
        if (!xprop.waitForFinished(10000)) {
            stopProcess(xprop);
            return QString();
        }
        return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
    }
    // The viewable floating window standing at x, 0 when none.
    unsigned long floatingAt(int left) const
    {
        for (unsigned long w : x->windowsByRole("floating-note"))
            if (x->isViewable(w) && x->rootGeometry(w).x() == left)
                return w;
        return 0;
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

    void twoNotesComeBackAfterSigterm()
    {
        QuillmereRun p(*x, quillmereExe(), NoSplash);
        const QString notes = p.programFolder() + "/Notes/";
        QVERIFY(writeTestFile(notes + "Tabs.ini", "Shopping\r\nLinks\r\n"));
        QVERIFY(writeTestFile(notes + "Shopping.txt", "milk\r\nbread\r\n"));
        QVERIFY(writeTestFile(notes + "Links.txt", "see www.example.org\r\n"));
        // Links was attached first, then Shopping.
        QVERIFY(writeTestFile(p.programFolder() + "/FTabs.ini",
            "[/Floating]\r\nTabs=Links,Shopping,\r\n"
            "[Links]\r\nWidth=200\r\nHeight=90\r\nXPos=60\r\nYPos=80\r\nUrl=1\r\n"
            "[Shopping]\r\nWidth=240\r\nHeight=120\r\nXPos=400\r\nYPos=200\r\nAlphaValue=153\r\n"));
        const QList<QRect> expected { QRect(60, 80, 200, 90), QRect(400, 200, 240, 120) };

        QVERIFY(p.start());
        QVERIFY2(x->waitFor([&] { return floatingPlaces() == expected; }, Deadline),
            qPrintable(QString::number(floatingPlaces().size()) + " windows"));
        QVERIFY(p.terminate());
        const QByteArray ftabs = p.file("FTabs.ini");
        QCOMPARE(iniValue(ftabs, "/Floating", "Tabs"), QByteArray("Links,Shopping,"));
        QCOMPARE(iniValue(ftabs, "Shopping", "XPos"), QByteArray("400"));
        QCOMPARE(iniValue(ftabs, "Shopping", "AlphaValue"), QByteArray("153"));
        QCOMPARE(iniValue(ftabs, "Links", "Width"), QByteArray("200"));

        QVERIFY(p.start());
        QVERIFY2(x->waitFor([&] { return floatingPlaces() == expected; }, Deadline),
            qPrintable(QString::number(floatingPlaces().size()) + " windows"));
        QVERIFY(p.terminate());
        QCOMPARE(iniValue(p.file("FTabs.ini"), "/Floating", "Tabs"), QByteArray("Links,Shopping,"));
    }

    // A window made with "Hide from Alt-Tab list" has no taskbar button and
    // no pager entry from the start; one made without it has both.
    void freshWindowHiddenFromAltTab()
    {
        QuillmereRun p(*x, quillmereExe(), NoSplash);
        const QString notes = p.programFolder() + "/Notes/";
        QVERIFY(writeTestFile(notes + "Tabs.ini", "Hidden\r\nListed\r\n"));
        QVERIFY(writeTestFile(notes + "Hidden.txt", "not in the list\r\n"));
        QVERIFY(writeTestFile(notes + "Listed.txt", "in the list\r\n"));
        QVERIFY(writeTestFile(p.programFolder() + "/FTabs.ini",
            "[/Floating]\r\nTabs=Hidden,Listed,\r\n"
            "[Hidden]\r\nXPos=60\r\nYPos=80\r\nHideFromAltTab=1\r\n"
            "[Listed]\r\nXPos=400\r\nYPos=200\r\nHideFromAltTab=0\r\n"));
        QVERIFY(p.start());
        unsigned long hidden = 0, listed = 0;
        QVERIFY(x->waitFor(
            [&] {
                hidden = floatingAt(60);
                listed = floatingAt(400);
                return hidden && listed;
            },
            Deadline));
        QString state;
        const bool both = x->waitFor(
            [&] {
                state = netWmState(hidden);
                return state.contains("_NET_WM_STATE_SKIP_TASKBAR")
                    && state.contains("_NET_WM_STATE_SKIP_PAGER");
            },
            Deadline);
        QVERIFY2(both, qPrintable(state));
        const QString other = netWmState(listed);
        QVERIFY2(!other.contains("SKIP_TASKBAR") && !other.contains("SKIP_PAGER"), qPrintable(other));
        QVERIFY(p.terminate());
        QCOMPARE(iniValue(p.file("FTabs.ini"), "Hidden", "HideFromAltTab"), QByteArray("1"));
    }
};

QTEST_GUILESS_MAIN(TestFloatingE2E)
#include "test_floating.moc"
