// The program on a Wayland desktop: Debian's weston on its headless backend,
// with XWayland, in a runtime folder of the test's own. The program runs as
// it does by default on a Wayland session, through XWayland; weston has no
// tray, so the launch panel stands in for the tray icon, and "--toggle"
// calls the notes up and puts them away. What the program shows is read
// from the XWayland server. Skips, saying why, where weston cannot run.
#include "build_paths.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace {

// Bounds every wait in this file, in milliseconds; each wait polls until its condition holds or
// this much time has passed.
constexpr int Deadline = 20000;

// Windows on the XWayland server, by role, as the X harness finds them.
class XWaylandView
{
public:
    // Closes the display only when open() succeeded, so a view that was never opened, or failed to
    // open, is safe to destroy.
    ~XWaylandView()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    bool open(const QString &display)
    {
        // The name is the one taken from weston's log, such as ":0"; XOpenDisplay gives null when
        // no server answers there.
        m_dpy = XOpenDisplay(display.toLatin1().constData());
        return m_dpy != nullptr;
    }
    // Walks the whole tree from the root in pre-order, so the first window met with the role wins
    // and later ones are ignored; 0 means none was found.
    Window byRole(const QByteArray &role) const
    {
        Window found = 0;
        walk(DefaultRootWindow(m_dpy), [&](Window w) {
            if (!found && property(w, "WM_WINDOW_ROLE") == role)
                found = w;
        });
        return found;
    }
    bool viewable(Window w) const
    {
        XWindowAttributes a;
        // A window of 0 is never viewable; IsViewable also needs every ancestor to be mapped, so a
        // hidden window only unmapped reads as false here.
        return w && XGetWindowAttributes(m_dpy, w, &a) && a.map_state == IsViewable;
    }
    int opacity(Window w) const
    {
        // Xlib hands back 32-bit items as longs, so the value needs at least sizeof(long) bytes; a
        // missing property gives -1.
        const QByteArray v = property(w, "_NET_WM_WINDOW_OPACITY");
        if (v.size() < int(sizeof(long)))
            return -1;
        // Keeps the low 32 bits and scales 0..0xffffffff down to 0..255: 0xE0E0E0E0 / 0x01010101
        // gives 224.
        return int((*reinterpret_cast<const unsigned long *>(v.constData()) & 0xffffffffUL) / 0x01010101UL);
    }

private:
    QByteArray property(Window w, const char *name) const
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        QByteArray out;
        const Atom atom = XInternAtom(m_dpy, name, False);
        // Asks for at most 1024 32-bit units of any type; on failure or with no such property the
        // result stays empty.
        if (XGetWindowProperty(
                m_dpy, w, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data)
                == Success
            && data) {
            out = QByteArray(reinterpret_cast<const char *>(data),
                int(count * (format == 32 ? sizeof(long) : format / 8)));
            XFree(data);
        }
        return out;
    }
    void walk(Window w, const std::function<void(Window)> &visit) const
    {
        visit(w);
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        // A window that goes away during the walk makes XQueryTree fail, and that branch is simply
        // skipped.
        if (!XQueryTree(m_dpy, w, &root, &parent, &children, &n))
            return;
        for (unsigned int i = 0; i < n; ++i)
            walk(children[i], visit);
        if (children)
            XFree(children);
    }

    Display *m_dpy = nullptr;
};

// Checks the condition before the deadline, so a condition already true returns at once;
// QTest::qWait keeps events flowing between checks every 50 ms.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

// One weston runs for the whole test case: initTestCase starts it and learns its X display, each
// test reads from that display, and cleanupTestCase stops it.
class TestWeston : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QProcess m_weston;
    QString m_socket = QStringLiteral("quillmere-test");
    QString m_xDisplay;

    // Reads the whole log on each call; before weston creates it the result is empty.
    QString westonLog() const
    {
        QFile f(m_runtime.filePath("weston.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Points a run at the test's weston and its XWayland display, and gives it a home of its own
    // so data and config land under that folder.
    QProcessEnvironment environment(const QString &home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("WAYLAND_DISPLAY", m_socket);
        env.insert("XDG_SESSION_TYPE", "wayland");
        env.insert("DISPLAY", m_xDisplay);
        // The default on a Wayland session picks the plugin.
        env.remove("QT_QPA_PLATFORM");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.insert("QUILLMERE_HOME", home);
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_CONFIG_HOME", home + "/config");
        return env;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("weston").isEmpty())
            QSKIP("weston is not installed (scripts/install-deps.sh test installs it)");
        if (QStandardPaths::findExecutable("Xwayland").isEmpty())
            QSKIP("Xwayland is not installed (package xwayland)");
        QVERIFY(m_runtime.isValid());
        // The runtime folder is limited to its owner, as a runtime folder is.
        QVERIFY(
            QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        // Drops any outer session's displays, so weston sees none of them.
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        m_weston.setProcessEnvironment(env);
        m_weston.setStandardOutputFile(QProcess::nullDevice());
        m_weston.setStandardErrorFile(QProcess::nullDevice());
        m_weston.start("weston",
            { "--backend=headless-backend.so", "--socket=" + m_socket, "--xwayland", "--no-config",
                "--width=1280", "--height=800", "--idle-time=0",
                "--log=" + m_runtime.filePath("weston.log") });
        if (!m_weston.waitForStarted(5000))
            QSKIP("weston did not start");
        // XWayland is announced once weston listens for X clients.
        const bool up = waitFor(
            [this] {
                // Ends the wait at once if weston exits, so a failed start skips without waiting
                // out the deadline.
                return m_weston.state() != QProcess::Running
                    || westonLog().contains(QRegularExpression("xserver listening on display :\\d+"));
            },
            Deadline);
        // The capture is the display name only, such as ":0", which becomes DISPLAY for the
        // program.
        const QRegularExpressionMatch m
            = QRegularExpression("xserver listening on display (:\\d+)").match(westonLog());
        if (!up || !m.hasMatch())
            QSKIP(qPrintable(
                "weston's headless backend with XWayland did not come up here:\n" + westonLog().right(1500)));
        m_xDisplay = m.captured(1);
    }
    void cleanupTestCase() { stopProcess(m_weston); }

    // No tray host: the launch panel stands in for the icon; a "--toggle"
    // start shows the notes, and another puts them away.
    void startsWithTheLaunchPanelAndToggles()
    {
        QTemporaryDir home;
        QVERIFY(writeTestFile(home.filePath("Settings.ini"),
            "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n"));
        QProcess program;
        program.setProcessEnvironment(environment(home.path()));
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(home.filePath("stderr.log"));
        program.start(quillmereExe(), {});
        QVERIFY(program.waitForStarted(5000));
        // The guard stops the program even when a check below returns early.
        const auto stop = qScopeGuard([&] { stopProcess(program, 8000); });

        XWaylandView x;
        QVERIFY(x.open(m_xDisplay));
        // On failure the message carries what the program wrote to its error log.
        QVERIFY2(waitFor([&] { return x.viewable(x.byRole("launch-panel")); }, Deadline),
            qPrintable("no launch panel; the program said:\n" + QString::fromUtf8([&] {
                QFile f(home.filePath("stderr.log"));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }())));
        QVERIFY(!x.viewable(x.byRole("notes")));

        // One "--toggle" run succeeds only if it ends on its own within the deadline with exit
        // code 0.
        const auto toggle = [&] {
            QProcess second;
            second.setProcessEnvironment(environment(home.path()));
            second.setStandardOutputFile(QProcess::nullDevice());
            second.setStandardErrorFile(QProcess::nullDevice());
            second.start(quillmereExe(), { "--toggle" });
            return second.waitForFinished(Deadline) && second.exitStatus() == QProcess::NormalExit
                && second.exitCode() == 0;
        };
        QVERIFY(toggle());
        QVERIFY(waitFor([&] { return x.viewable(x.byRole("notes")); }, Deadline));
        // A hide during the fade-in is dropped, as for the hot key.
        QVERIFY(waitFor([&] { return x.opacity(x.byRole("notes")) == 224; }, Deadline));
        QVERIFY(toggle());
        QVERIFY(waitFor([&] { return !x.viewable(x.byRole("notes")); }, Deadline));
        // The first copy must outlive both hand-overs.
        QCOMPARE(program.state(), QProcess::Running);
    }
};

// Runs without a GUI application; the test reaches the display only through Xlib.
QTEST_GUILESS_MAIN(TestWeston)
#include "test_weston.moc"
