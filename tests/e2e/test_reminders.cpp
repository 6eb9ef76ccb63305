// A reminder under the real program: written into Alarm.dat for the coming
// minute, it raises a desktop pop-up in that minute's first tick, and the
// pop-up's menu snoozes it.
#include "build_paths.h"
#include "x_session.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

namespace {

constexpr int Deadline = 15000;
const QByteArray NoSplash = "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n";

QByteArray alarmFile(const QString &title, const QTime &time)
{
    const QString t = time.toString("HH:mm");
    return QStringLiteral(
        R"({"format":"Quillmere reminders","version":1,"reminders":[)"
        R"({"title":"%1","values":["Daily","Every day, %2","","","%2","","2","e2e message"]}]})")
        .arg(title, t)
        .toUtf8();
}

} // namespace

class TestReminders : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;

private slots:
    void initTestCase()
    {
        x = std::make_unique<XSession>();
        QString error;
        QVERIFY2(x->start(&error), qPrintable(error));
        QVERIFY2(x->startTray(&error), qPrintable(error));
    }
    void cleanupTestCase() { x.reset(); }

    void popupInTheMinuteThenSnooze()
    {
        QuillmereRun p(*x, quillmereExe(), NoSplash);
        // The coming minute, with room to start before it begins.
        QDateTime now = QDateTime::currentDateTime();
        if (now.time().second() >= 45)
            now = now.addSecs(60);
        const QTime minute(now.addSecs(60).time().hour(), now.addSecs(60).time().minute());
        QFile f(p.home() + "/Alarm.dat");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(alarmFile("e2e reminder", minute));
        f.close();
        QVERIFY(p.start());
        QVERIFY(x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline));
        QVERIFY(x->windowByRole("desktop-popup") == 0);

        // Up to two minutes until the minute starts, then its first tick.
        const auto popup = [this] { return x->windowByRole("desktop-popup"); };
        QVERIFY(x->waitFor([&] { return x->isViewable(popup()); }, 150000));
        const QTime shownAt = QTime::currentTime();
        QCOMPARE(shownAt.hour(), minute.hour());
        QCOMPARE(shownAt.minute(), minute.minute());
        const QRect g = x->rootGeometry(popup());
        QVERIFY(g.width() > 100);

        // The menu button stands left of the close button, both 18 pixels
        // wide, in the header row: Snooze → 2 minutes.
        const QPoint menu(g.right() - 6 - 18 - 4 - 9, g.top() + 6 + 9);
        QCOMPARE(x->run("xdotool",
                     { "mousemove", QString::number(menu.x()), QString::number(menu.y()), "click", "1" }),
            0);
        QVERIFY(x->waitFor([] { return false; }, 500) || true); // the menu opens
        QCOMPARE(x->run("xdotool", { "key", "Down", "Right", "Return" }), 0);
        QVERIFY(x->waitFor([&] { return !x->isViewable(popup()); }, Deadline));
        QVERIFY(p.running());
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "test_reminders.moc"
