// The hot key on a Wayland session, through the desktop's shortcut service:
// the real program on Xvfb (as through XWayland) with XDG_SESSION_TYPE=wayland,
// and a stand-in for the service (fake_portal.py) on a bus of the test's own.
// What the program asked of the service is read from the stand-in's log.
#include "build_paths.h"
#include "x_session.h"

#include <QFile>
#include <QtTest>

namespace {

constexpr int Deadline = 15000;

const QByteArray NoSplash = "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n";
const QByteArray Hint = "bind a shortcut of your desktop to the command: quillmere --toggle";

// The stand-in service on a private bus, answering BindShortcuts with answer.
class FakePortal
{
public:
    ~FakePortal() { stopProcess(m_process); }
    bool start(const QString &address, int answer)
    {
        m_address = address;
        m_log = m_dir.filePath("portal.log");
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The system's Python, the one python3-dbus and python3-gi serve.
        m_process.start("/usr/bin/python3",
            { QStringLiteral(QUILLMERE_FAKE_PORTAL), address, m_log, QString::number(answer) });
        if (!m_process.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(Deadline);
        while (!log().contains("ready\n") && !deadline.hasExpired())
            QTest::qWait(50);
        return log().contains("ready\n");
    }
    QByteArray log() const
    {
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Emits Activated for the sessions that bound the id; how many did.
    int activate(const QString &id, const QString &token = {})
    {
        QProcess send;
        send.start("dbus-send",
            { "--bus=" + m_address, "--print-reply", "--dest=org.freedesktop.portal.Desktop",
                "/org/freedesktop/portal/desktop", "org.quillmere.TestPortal.Activate", "string:" + id,
                "string:" + token });
        if (!send.waitForFinished(Deadline) || send.exitCode() != 0)
            return -1;
        const QByteArray out = send.readAllStandardOutput();
        const qsizetype at = out.indexOf("uint32 ");
        return at < 0 ? -1 : out.mid(at + 7).trimmed().toInt();
    }

private:
    QTemporaryDir m_dir;
    QString m_address;
    QString m_log;
    QProcess m_process;
};

} // namespace

class TestPortal : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;

    unsigned long notesWindow() const { return x->windowByRole("notes"); }
    bool notesShown() const { return x->isViewable(notesWindow()); }
    bool key(const QString &keys) const
    {
        return x->run("xdotool", QStringList { "key" } + keys.split(u' ')) == 0;
    }
    bool waitUntilActive() const
    {
        return x->waitFor(
            [this] {
                const unsigned long w = notesWindow();
                return w && x->activeWindow() == w && x->opacity(w) == 224;
            },
            Deadline);
    }
    // The program on a Wayland session (by XDG_SESSION_TYPE), on this bus,
    // its stderr kept in its home.
    void prepare(QuillmereRun &p, const QString &busAddress, bool wayland = true)
    {
        p.setEnvironment("DBUS_SESSION_BUS_ADDRESS", busAddress);
        if (wayland)
            p.setEnvironment("XDG_SESSION_TYPE", "wayland");
        p.setErrorFile(p.home() + "/stderr.log");
    }
    // Activated once; the notes come up, take the focus and finish their
    // fade, and a second one puts them away.
    bool activationTogglesTheNotes(FakePortal &portal)
    {
        if (portal.activate("toggle-notes") != 1) {
            qWarning("not bound: %s", portal.log().constData());
            return false;
        }
        if (!x->waitFor([this] { return notesShown(); }, Deadline)) {
            qWarning("the notes did not show");
            return false;
        }
        if (!waitUntilActive()) {
            qWarning("the notes did not become active");
            return false;
        }
        if (portal.activate("toggle-notes") != 1)
            return false;
        if (!x->waitFor([this] { return !notesShown(); }, Deadline)) {
            qWarning("the notes did not hide");
            return false;
        }
        return true;
    }
    // The X11 hot key shows and hides the notes, as on an X session.
    bool hotKeyTogglesTheNotes()
    {
        if (!key("alt+q") || !x->waitFor([this] { return notesShown(); }, Deadline) || !waitUntilActive())
            return false;
        return key("alt+q") && x->waitFor([this] { return !notesShown(); }, Deadline);
    }
    bool waitForTray() const
    {
        return x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline);
    }

private slots:
    void initTestCase()
    {
        x = std::make_unique<XSession>();
        QString error;
        QVERIFY2(x->start(&error), qPrintable(error));
        QVERIFY2(x->startTray(&error), qPrintable(error));
    }
    void cleanupTestCase() { x.reset(); }
    void init() { x->run("xdotool", { "mousemove", "500", "300" }); }

    // The hot key of Settings.ini is offered as the shortcut's trigger, and
    // each press the service reports flips the notes, as the X11 hot key does.
    void bindsTheHotKeyAndToggles()
    {
        PrivateBus bus;
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        FakePortal portal;
        QVERIFY(portal.start(bus.address(), 0));
        QuillmereRun p(*x, quillmereExe(), NoSplash + "HotKey=Alt+Q\r\n");
        prepare(p, bus.address());
        QVERIFY(p.start());
        QVERIFY(waitForTray());
        QVERIFY2(x->waitFor(
                     [&] {
                         return portal.log().contains("BindShortcuts toggle-notes trigger=ALT+q "
                                                      "description=Show or hide the notes\n");
                     },
                     Deadline),
            portal.log().constData());
        QVERIFY(!notesShown());
        QVERIFY(activationTogglesTheNotes(portal));
        // With a token the service hands over, the same.
        QCOMPARE(portal.activate("toggle-notes", "token-from-the-desktop"), 1);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
        QVERIFY(p.running());
        QVERIFY(!p.file("stderr.log").contains(Hint));
    }

    // A service that does not bind (the user declined, or it ended another
    // way), or none on the bus at all: the program runs on with the hot key
    // it always had (the X11 grab, which over XWayland sees keys in its own
    // windows) and says once how to bind "quillmere --toggle".
    void withoutTheServiceTheProgramGoesOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("declined by the user") << 1;
        QTest::newRow("ended another way") << 2;
        QTest::newRow("no service on the bus") << -1;
    }
    void withoutTheServiceTheProgramGoesOn()
    {
        QFETCH(int, answer);
        PrivateBus bus;
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        FakePortal portal;
        if (answer >= 0)
            QVERIFY(portal.start(bus.address(), answer));
        QuillmereRun p(*x, quillmereExe(), NoSplash + "HotKey=Alt+Q\r\n");
        prepare(p, bus.address());
        QVERIFY(p.start());
        QVERIFY(waitForTray());
        QVERIFY2(x->waitFor([&] { return p.file("stderr.log").contains(Hint); }, Deadline),
            p.file("stderr.log").constData());
        QVERIFY(p.running());
        QVERIFY(hotKeyTogglesTheNotes());
        // No shortcut is bound, so nothing the service says calls them up.
        if (answer >= 0)
            QCOMPARE(portal.activate("toggle-notes"), 0);
        QCOMPARE(p.file("stderr.log").count(Hint), 1);
        // A second copy with --toggle still flips them.
        QCOMPARE(p.startSecondCopy({ "--toggle" }), 0);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
        QVERIFY(p.running());
    }

    // On an X session the service is not asked, whoever offers it.
    void xSessionLeavesTheServiceAlone()
    {
        PrivateBus bus;
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        FakePortal portal;
        QVERIFY(portal.start(bus.address(), 0));
        QuillmereRun p(*x, quillmereExe(), NoSplash + "HotKey=Alt+Q\r\n");
        prepare(p, bus.address(), false);
        QVERIFY(p.start());
        QVERIFY(waitForTray());
        QVERIFY(hotKeyTogglesTheNotes());
        QVERIFY(!portal.log().contains("CreateSession"));
        QVERIFY(!p.file("stderr.log").contains(Hint));
    }

    // A new hot key from Preferences (here: Default, then Apply) is bound
    // anew: the old session closes, the new trigger is offered once the
    // dialog has closed, and the service's presses still flip the notes.
    void applyInPreferencesBindsAgain()
    {
        PrivateBus bus;
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        FakePortal portal;
        QVERIFY(portal.start(bus.address(), 0));
        QuillmereRun p(*x, quillmereExe(), NoSplash + "HotKey=Alt+Q\r\n");
        prepare(p, bus.address());
        p.setEnvironment("QUILLMERE_MENU_LOG", p.home() + "/menus.log");
        QVERIFY(p.start());
        QVERIFY(waitForTray());
        QVERIFY(x->waitFor([&] { return portal.log().contains("trigger=ALT+q "); }, Deadline));

        // The tray menu's Preferences (its fifth item, as the dialogs' test
        // opens it), then its Default button (back from the page tree) and
        // the confirmation, then Apply.
        const QRect icon = x->rootGeometry(x->trayIcon("Quillmere"));
        QCOMPARE(x->run("xdotool",
                     { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()),
                         "click", "3" }),
            0);
        QVERIFY(x->waitFor([&] { return p.file("menus.log").contains("Preferences..."); }, Deadline));
        QVERIFY(key("Down Down Down Down Return"));
        QVERIFY(x->waitFor([&] { return x->windowByTitle("Preferences") != 0; }, Deadline));
        const unsigned long prefs = x->windowByTitle("Preferences");
        QVERIFY(x->waitFor([&] { return x->activeWindow() == prefs; }, Deadline));
        QVERIFY(key("shift+Tab shift+Tab shift+Tab shift+Tab space"));
        QVERIFY(x->waitFor([&] { return x->activeWindow() != prefs && x->activeWindow() != 0; }, Deadline));
        QVERIFY(key("y")); // the confirmation's Yes (No is its default)
        QVERIFY(x->waitFor([&] { return x->activeWindow() == prefs; }, Deadline));
        QVERIFY(key("Tab Tab Tab space"));
        QVERIFY2(x->waitFor(
                     [&] { return iniValue(p.file("Settings.ini"), "Settings", "HotKey") == "Shift+Ctrl+S"; },
                     Deadline),
            p.file("Settings.ini").constData());
        // The hot key rests while Preferences is open, and comes back, bound
        // anew, when it closes.
        QVERIFY(portal.log().contains("Close "));
        QVERIFY(key("Escape"));
        QVERIFY(x->waitFor([&] { return !x->isViewable(prefs); }, Deadline));
        QVERIFY2(x->waitFor([&] { return portal.log().contains("trigger=SHIFT+CTRL+s "); }, Deadline),
            portal.log().constData());
        QVERIFY(activationTogglesTheNotes(portal));
        QVERIFY(!p.file("stderr.log").contains(Hint));
    }
};

QTEST_GUILESS_MAIN(TestPortal)
#include "test_portal.moc"
