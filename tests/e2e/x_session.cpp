/*
 * Runs a private X desktop for end-to-end tests and drives the programs under test inside it.
 * XSession starts Xvfb, then openbox, and optionally trayer, waiting for each with a deadline. It
 * keeps one Xlib connection in its Impl, and every window query, property read and event goes
 * through it, so start must succeed before any query method is used. waitFor is the one polling
 * loop, and each pass drains X events, so opacity changes are recorded between watchOpacity and
 * takeOpacityChanges. ClipboardOwner and QuillmereRun start their processes in the session's
 * environment, PrivateBus runs a dbus-daemon of its own, and every destructor here ends its
 * children through stopProcess.
 */
#include "x_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Xlib state behind XSession: the connection, the opacity watch that drain fills, and the windows
// created here that must be destroyed with the session.
struct XSession::Impl
{
    Display *dpy = nullptr;
    // Set by watchOpacity; drain compares each PropertyNotify against this window and opacityAtom.
    Window watched = 0;
    Atom opacityAtom = 0;
    // Opacity values scaled to 0..255, in arrival order, until takeOpacityChanges clears them.
    QList<int> opacityChanges;
    // Windows made by createOtherWindow, announceCompositor and syncWithWindowManager; the
    // destructor destroys each of them.
    QList<Window> ownWindows;
    Window probe = 0; // an unmapped window of ours that the window manager answers about

    // only_if_exists is False, so the atom is created if no client has interned the name yet, and
    // a usable atom always comes back for comparisons.
    Atom atom(const char *name) const { return XInternAtom(dpy, name, False); }

    // Asks for up to 1024 32-bit units of any type and returns the raw items; for an 8-bit string
    // such as WM_WINDOW_ROLE, n counts bytes, so the result has no terminator. A missing property
    // and an empty one both give an empty array.
    QByteArray textProperty(Window w, const char *name) const
    {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char *data = nullptr;
        QByteArray out;
        if (XGetWindowProperty(
                dpy, w, atom(name), 0, 1024, False, AnyPropertyType, &type, &format, &n, &after, &data)
                == Success
            && data) {
            out = QByteArray(reinterpret_cast<const char *>(data), int(n));
            XFree(data);
        }
        return out;
    }

    // Fetches a single unit because only the returned type matters: it is None exactly when the
    // property does not exist. type starts at None so that a failed call reads as absent.
    bool hasProperty(Window w, const char *name) const
    {
        Atom type = 0;
        int format;
        unsigned long n, after;
        unsigned char *data = nullptr;
        const bool ok = XGetWindowProperty(dpy, w, atom(name), 0, 1, False, AnyPropertyType, &type, &format,
                            &n, &after, &data)
            == Success;
        if (data)
            XFree(data);
        return ok && type != None;
    }

    // Pre-order depth-first walk from w: each window is visited before its children. The child
    // list is copied and the Xlib array freed before recursing, so no buffer is held across nested
    // queries. A window that vanished is still visited, but its subtree is skipped.
    void walk(Window w, const std::function<void(Window)> &visit) const
    {
        visit(w);
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
            return;
        QList<Window> list(children, children + n);
        if (children)
            XFree(children);
        for (Window c : list)
            walk(c, visit);
    }

    // Reads one CARDINAL; -1 when the property is absent, of another type, or not exactly one
    // item. Xlib hands format-32 data out as longs, hence the reinterpret and the cut to 32 bits.
    long cardinal(Window w, Atom a) const
    {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char *data = nullptr;
        long out = -1;
        if (XGetWindowProperty(dpy, w, a, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data)
                == Success
            && data && n == 1)
            out = long(quint32(*reinterpret_cast<unsigned long *>(data))); // 32 bits, sign-extended by Xlib
        if (data)
            XFree(data);
        return out;
    }

    // Empties the queue without blocking, since XPending flushes and counts what is queued. Only
    // opacity changes on the watched window are kept, and the value is read back from the server
    // rather than taken from the event. A deletion reads -1 and is dropped. Example: 0xffffffff
    // scales to 255 and 0 to 0. Every other event is discarded.
    void drain()
    {
        while (dpy && XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == PropertyNotify && ev.xproperty.window == watched
                && ev.xproperty.atom == opacityAtom) {
                const long v = cardinal(watched, opacityAtom);
                if (v >= 0)
                    opacityChanges << int(qRound64(double(quint32(v)) * 255.0 / 0xffffffffu));
            }
        }
    }
};

namespace {
// Errors of our own queries (a window that went away meanwhile) are no
// reason to end the test program.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}
} // namespace

// QProcess::terminate sends SIGTERM on Unix. A process still alive after graceMs gets SIGKILL and
// a second wait of graceMs, so the call can take up to twice graceMs.
void stopProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(graceMs);
    }
}

// Starts the new xclip before touching the old one, because it is the new one taking the clipboard
// that ends the old. If the new process does not start, or does not take its input within five
// seconds, false comes back and the previous owner stays.
bool ClipboardOwner::copy(const QByteArray &text)
{
    auto owner = std::make_unique<QProcess>();
    owner->setProcessEnvironment(m_session.environment());
    owner->start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-i") });
    if (!owner->waitForStarted(5000))
        return false;
    owner->write(text);
    // Written out now: closing the channel alone waits for an event loop.
    if (!owner->waitForBytesWritten(5000))
        return false;
    owner->closeWriteChannel();
    // The new owner has the clipboard once the old one has ended, or, for
    // the first copy, once it answers for it.
    const bool owned = m_owner ? (m_owner->state() == QProcess::NotRunning || m_owner->waitForFinished(15000))
                               : m_session.waitFor(
                                   [this] {
                                       // Exit status 0 from xclip -o is taken as the clipboard
                                       // being served; run discards the output, so it is not
                                       // compared with text.
                                       return m_session.run(QStringLiteral("xclip"),
                                                  { QStringLiteral("-o"), QStringLiteral("-selection"),
                                                      QStringLiteral("clipboard") })
                                           == 0;
                                   },
                                   15000);
    // The previous owner normally has already ended here; one that did not end in time is stopped
    // now, and owned is false.
    stop();
    // The new xclip serves the clipboard until the next copy or stop.
    m_owner = std::move(owner);
    return owned;
}

void ClipboardOwner::stop()
{
    if (m_owner)
        stopProcess(*m_owner);
    m_owner.reset();
}

XSession::XSession()
    : d(std::make_unique<Impl>())
{
    // The handler is process-wide and stays after the session ends; with it, a failing X request
    // leaves the call returning its failure value instead of ending the program.
    XSetErrorHandler(ignoreXErrors);
}

// Own windows go and the connection closes while the server still runs. The processes stop in
// reverse start order, Xvfb last, since trayer and openbox are its clients.
XSession::~XSession()
{
    if (d->dpy) {
        for (Window w : d->ownWindows)
            XDestroyWindow(d->dpy, w);
        XCloseDisplay(d->dpy);
    }
    stopProcess(m_trayer);
    stopProcess(m_openbox);
    stopProcess(m_xvfb);
}

// The condition is tested before each deadline check, so it always gets at least one test, even
// with a zero timeout. Between tests, X events are drained, Qt events get up to 2 ms so QProcess
// output and state update, and the thread sleeps 2 ms.
bool XSession::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        d->drain();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::msleep(2);
    }
}

namespace {

// The display numbers Xvfb may take, from QUILLMERE_XVFB_DISPLAYS ("200-299"
// or "200"), so that runs on a shared machine keep to a range of their own;
// empty when it is not set (Xvfb picks a free one). *ok is false for a value
// that is no such range.
QList<int> displayNumbers(bool *ok)
{
    *ok = true;
    const QString value = qEnvironmentVariable("QUILLMERE_XVFB_DISPLAYS").trimmed();
    if (value.isEmpty())
        return {};
    // Spaces around the numbers are allowed: "200 - 202" reads as 200 to 202. "-5" splits into an
    // empty first end, so negative numbers fail toInt.
    const QStringList ends = value.split(QLatin1Char('-'));
    bool firstOk = false, lastOk = false;
    const int first = ends.value(0).trimmed().toInt(&firstOk);
    const int last = ends.size() == 1 ? first : ends.value(1).trimmed().toInt(&lastOk);
    if (ends.size() == 1)
        lastOk = firstOk;
    // Rejects more than one '-', non-numbers, reversed ranges and spans above 10000, which keeps
    // the list small.
    if (ends.size() > 2 || !firstOk || !lastOk || first < 0 || last < first || last - first > 10000) {
        *ok = false;
        return {};
    }
    // Example: "200-202" gives 200, 201, 202; a random offset of 1 rotates this to 201, 202, 200,
    // and each number is still tried once.
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    // Runs started together begin at different places in the range.
    std::rotate(numbers.begin(), numbers.begin() + QRandomGenerator::global()->bounded(numbers.size()),
        numbers.end());
    return numbers;
}

} // namespace

bool XSession::start(QString *error)
{
    bool rangeOk = true;
    const QList<int> numbers = displayNumbers(&rangeOk);
    if (!rangeOk) {
        *error = QStringLiteral("QUILLMERE_XVFB_DISPLAYS is not a display number or a range such as 200-299");
        return false;
    }
    // -displayfd tells us the display once the server is ready: the one it
    // picked itself, or the one it was given.
    const QStringList arguments { QStringLiteral("-displayfd"), QStringLiteral("1"),
        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
        QStringLiteral("-nolisten"), QStringLiteral("tcp") };
    m_xvfb.setProgram(QStringLiteral("Xvfb"));
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.setStandardErrorFile(QProcess::nullDevice());
    QByteArray number;
    // Without a range there is one pass and Xvfb picks the display; with one, each number is tried
    // in the rotated order.
    for (int i = 0; i < std::max<qsizetype>(1, numbers.size()); ++i) {
        QStringList args = arguments;
        if (!numbers.isEmpty()) {
            // A display in use leaves its lock; its server would only exit.
            const int n = numbers[i];
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            args.prepend(QLatin1Char(':') + QString::number(n));
        }
        m_xvfb.setArguments(args);
        m_xvfb.start();
        // A failed start ends every attempt, since a missing Xvfb would fail for each number
        // alike.
        if (!m_xvfb.waitForStarted(5000)) {
            *error = QStringLiteral("Xvfb does not start (install it with scripts/install-deps.sh test)");
            return false;
        }
        // Cleared for each server, so output from one that exited is not mixed with the next.
        number.clear();
        // A server that finds its display taken after all exits: the next one is tried.
        waitFor(
            [&] {
                // With -displayfd 1, Xvfb writes its display number and a newline to stdout once
                // ready; bytes accumulate because they may arrive in pieces.
                number += m_xvfb.readAllStandardOutput();
                return number.contains('\n') || m_xvfb.state() == QProcess::NotRunning;
            },
            15000);
        if (number.contains('\n'))
            break;
        // The server exited without reporting: it is reaped, and with a range the next number is
        // tried; without one there is no retry.
        stopProcess(m_xvfb);
        if (numbers.isEmpty())
            break;
    }
    if (!number.contains('\n')) {
        *error = numbers.isEmpty() ? QStringLiteral("Xvfb did not report its display")
                                   : QStringLiteral("no display of QUILLMERE_XVFB_DISPLAYS is free");
        return false;
    }
    // Example: "201\n" gives ":201".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    d->dpy = XOpenDisplay(m_display.toLatin1().constData());
    if (!d->dpy) {
        *error = QStringLiteral("cannot open display %1").arg(m_display);
        return false;
    }

    // environment() sets DISPLAY from m_display, which is why m_display is set before openbox
    // starts.
    m_openbox.setProcessEnvironment(environment());
    m_openbox.setStandardOutputFile(QProcess::nullDevice());
    m_openbox.setStandardErrorFile(QProcess::nullDevice());
    m_openbox.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    const Window root = DefaultRootWindow(d->dpy);
    // A window manager following EWMH sets _NET_SUPPORTING_WM_CHECK on the root once it manages
    // the screen; its presence is the readiness signal.
    if (!m_openbox.waitForStarted(5000)
        || !waitFor([&] { return d->hasProperty(root, "_NET_SUPPORTING_WM_CHECK"); }, 15000)) {
        *error = QStringLiteral("openbox did not come up");
        return false;
    }
    return true;
}

bool XSession::trayHostRunning() const
{
    // Screen 0's tray selection; false before start too, since dpy is still null.
    return d->dpy && XGetSelectionOwner(d->dpy, d->atom("_NET_SYSTEM_TRAY_S0")) != None;
}

bool XSession::startTray(QString *error)
{
    m_trayer.setProcessEnvironment(environment());
    m_trayer.setStandardOutputFile(QProcess::nullDevice());
    m_trayer.setStandardErrorFile(QProcess::nullDevice());
    m_trayer.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
            QStringLiteral("120"), QStringLiteral("--height"), QStringLiteral("24"),
            QStringLiteral("--SetDockType"), QStringLiteral("true"), QStringLiteral("--transparent"),
            QStringLiteral("false") });
    // trayer counts as up only once it owns the tray selection, not merely once the process runs.
    if (!m_trayer.waitForStarted(5000) || !waitFor([this] { return trayHostRunning(); }, 15000)) {
        *error = QStringLiteral("trayer did not take the tray selection");
        return false;
    }
    return true;
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DISPLAY is empty until start has found a display.
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // An X session through and through: nothing the program is started
    // with says Wayland.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    return env;
}

// stdout is discarded. A failed start, a time-out (after which the helper is stopped) or a crash
// gives -1; otherwise the exit code, which may be nonzero.
int XSession::run(const QString &program, const QStringList &args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return -1;
    if (!p.waitForFinished(timeoutMs)) {
        stopProcess(p);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

unsigned long XSession::windowByRole(const QString &role) const
{
    Window found = 0;
    const QByteArray wanted = role.toLatin1();
    // First match in pre-order from the root, compared as exact Latin-1 bytes; the walk still
    // covers the rest of the tree, but the guard keeps the first. 0 when none.
    d->walk(DefaultRootWindow(d->dpy), [&](Window w) {
        if (!found && d->textProperty(w, "WM_WINDOW_ROLE") == wanted)
            found = w;
    });
    return found;
}

QList<unsigned long> XSession::windowsByRole(const QString &role) const
{
    QList<unsigned long> found;
    const QByteArray wanted = role.toLatin1();
    d->walk(DefaultRootWindow(d->dpy), [&](Window w) {
        if (d->textProperty(w, "WM_WINDOW_ROLE") == wanted)
            found.append(w);
    });
    return found;
}

bool XSession::isViewable(unsigned long window) const
{
    XWindowAttributes a;
    // IsViewable needs the window and all its ancestors mapped; window 0 or a failed query gives
    // false.
    return window && XGetWindowAttributes(d->dpy, window, &a) && a.map_state == IsViewable;
}

QRect XSession::rootGeometry(unsigned long window) const
{
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(d->dpy, window, &a))
        return {};
    int x = 0, y = 0;
    Window child;
    // The window's own (0,0), inside any border, in root coordinates; the size is the attributes'
    // width and height. An empty rect comes back for 0 or a failed query.
    XTranslateCoordinates(d->dpy, window, DefaultRootWindow(d->dpy), 0, 0, &x, &y, &child);
    return QRect(x, y, a.width, a.height);
}

int XSession::opacity(unsigned long window) const
{
    const long v = d->cardinal(window, d->atom("_NET_WM_WINDOW_OPACITY"));
    // Same scaling as drain: 0x80000000 gives 128, 0xffffffff gives 255.
    return v < 0 ? -1 : int(qRound64(double(quint32(v)) * 255.0 / 0xffffffffu));
}

unsigned long XSession::activeWindow() const
{
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    unsigned long out = 0;
    // Gives 0 when the root has no single active window recorded.
    if (XGetWindowProperty(d->dpy, DefaultRootWindow(d->dpy), d->atom("_NET_ACTIVE_WINDOW"), 0, 1, False,
            XA_WINDOW, &type, &format, &n, &after, &data)
            == Success
        && data && n == 1)
        out = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return out;
}

unsigned long XSession::trayIcon(const QString &name) const
{
    // Without a tray host the result is 0, even if a matching window exists.
    const Window owner = XGetSelectionOwner(d->dpy, d->atom("_NET_SYSTEM_TRAY_S0"));
    if (owner == None)
        return 0;
    // The icon is reparented into the host's panel, not below the selection
    // owner: look through the whole tree for a docked window of that name.
    Window found = 0;
    const QByteArray wanted = name.toLatin1();
    d->walk(DefaultRootWindow(d->dpy), [&](Window w) {
        if (found || !d->hasProperty(w, "_XEMBED_INFO") || d->textProperty(w, "_NET_WM_NAME") != wanted)
            return;
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d->dpy, w, &root, &parent, &children, &n)) {
            if (children)
                XFree(children);
            // Counts as docked only when reparented away from the root and viewable; the first
            // such window in pre-order wins.
            if (parent != root && isViewable(w))
                found = w;
        }
    });
    return found;
}

void XSession::watchOpacity(unsigned long window)
{
    // Draining first lets pending events of an earlier watch land in the old list, which is
    // cleared next. XSync makes the server apply the event mask before returning, so no later
    // change is missed. Only one window is watched at a time.
    d->drain();
    d->watched = window;
    d->opacityAtom = d->atom("_NET_WM_WINDOW_OPACITY");
    d->opacityChanges.clear();
    XSelectInput(d->dpy, window, PropertyChangeMask);
    XSync(d->dpy, False);
}

QList<int> XSession::takeOpacityChanges()
{
    // Reads what is queued now, then hands over and clears the list.
    d->drain();
    const QList<int> out = d->opacityChanges;
    d->opacityChanges.clear();
    return out;
}

unsigned long XSession::createOtherWindow()
{
    // 200x120 at (600,400) on the root with a white background. XSync makes sure the server has
    // created and mapped it before the id is returned.
    const Window w
        = XCreateSimpleWindow(d->dpy, DefaultRootWindow(d->dpy), 600, 400, 200, 120, 0, 0, 0xffffff);
    XStoreName(d->dpy, w, "other application");
    XMapWindow(d->dpy, w);
    XSync(d->dpy, False);
    d->ownWindows << w;
    return w;
}

// Each true call makes a new 1x1 window off-screen to own the selection; false sets no owner,
// releasing it from whoever holds it. Returns whether the server now reports the requested owner.
bool XSession::announceCompositor(bool on)
{
    const Atom selection = d->atom("_NET_WM_CM_S0");
    Window owner = None;
    if (on) {
        owner = XCreateSimpleWindow(d->dpy, DefaultRootWindow(d->dpy), -10, -10, 1, 1, 0, 0, 0);
        d->ownWindows << owner;
    }
    XSetSelectionOwner(d->dpy, selection, owner, CurrentTime);
    XSync(d->dpy, False);
    return XGetSelectionOwner(d->dpy, selection) == owner;
}

QList<unsigned long> XSession::stackingOrder() const
{
    QList<unsigned long> out;
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    // Up to 4096 items; Xlib returns format-32 items as longs. Another format or a missing
    // property gives an empty list.
    if (XGetWindowProperty(d->dpy, DefaultRootWindow(d->dpy), d->atom("_NET_CLIENT_LIST_STACKING"), 0, 4096,
            False, XA_WINDOW, &type, &format, &n, &after, &data)
            == Success
        && data && format == 32) {
        const auto *windows = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < n; ++i)
            out << windows[i];
    }
    if (data)
        XFree(data);
    return out;
}

// Searches only managed windows, bottom first, so the lowest match wins; titles compare as UTF-8,
// unlike the Latin-1 role lookups.
unsigned long XSession::windowByTitle(const QString &title) const
{
    const QByteArray wanted = title.toUtf8();
    for (unsigned long w : stackingOrder())
        if (d->textProperty(w, "_NET_WM_NAME") == wanted)
            return w;
    return 0;
}

unsigned long XSession::transientFor(unsigned long window) const
{
    Window parent = 0;
    // 0 for window 0 or when the hint is absent.
    if (!window || !XGetTransientForHint(d->dpy, window, &parent))
        return 0;
    return parent;
}

bool XSession::hasWmState(unsigned long window, const char *state) const
{
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    bool found = false;
    // Reads up to 64 state atoms; false for window 0 or a missing property. The state name is
    // interned, so an unknown name just matches nothing.
    if (window
        && XGetWindowProperty(d->dpy, window, d->atom("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format,
               &n, &after, &data)
            == Success
        && data) {
        const Atom wanted = d->atom(state);
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        found = std::find(atoms, atoms + n, wanted) != atoms + n;
    }
    if (data)
        XFree(data);
    return found;
}

bool XSession::syncWithWindowManager()
{
    const Window root = DefaultRootWindow(d->dpy);
    // The probe is created once and never mapped; it only carries the answer.
    if (!d->probe) {
        d->probe = XCreateSimpleWindow(d->dpy, root, 0, 0, 10, 10, 0, 0, 0);
        d->ownWindows << d->probe;
    }
    // Deleting the old answer first keeps an earlier call's reply from counting.
    XDeleteProperty(d->dpy, d->probe, d->atom("_NET_FRAME_EXTENTS"));
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = d->probe;
    ev.xclient.message_type = d->atom("_NET_REQUEST_FRAME_EXTENTS");
    ev.xclient.format = 32;
    // EWMH client requests go to the root with these masks, which the window manager selects to
    // receive them.
    XSendEvent(d->dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(d->dpy, False);
    return waitFor([this] { return d->hasProperty(d->probe, "_NET_FRAME_EXTENTS"); }, 15000);
}

QuillmereRun::QuillmereRun(XSession &session, const QString &executable, const QByteArray &settings)
    : m_session(session)
    , m_executable(executable)
{
    // Settings.ini goes into the temporary home at construction, before any start.
    QFile f(m_home.filePath("Settings.ini"));
    if (f.open(QIODevice::WriteOnly))
        f.write(settings);
}

QuillmereRun::~QuillmereRun()
{
    // Up to 8 seconds for SIGTERM and 8 more after SIGKILL.
    stopProcess(m_process, 8000);
}

QProcessEnvironment QuillmereRun::environment() const
{
    // Order matters: m_extra is inserted last, so a test's variables override all others,
    // including LANG and the folder variables. programFolder is read at each call, so
    // setProgramFolder before start takes effect.
    QProcessEnvironment env = m_session.environment();
    env.insert("QUILLMERE_HOME", programFolder());
    env.insert("XDG_DATA_HOME", m_home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "xcb");
    // English unless a test chooses: with no Language in Settings.ini the
    // program speaks the desktop's language.
    for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANGUAGE" })
        env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    env.insert(m_extra);
    return env;
}

bool QuillmereRun::start()
{
    // Built again on every start, so settings made between runs apply to the restart.
    m_process.setProcessEnvironment(environment());
    // No error file: stderr joins the test's own. Otherwise it is appended, so a restart keeps
    // earlier output.
    if (m_errorFile.isEmpty())
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_process.setStandardErrorFile(m_errorFile, QIODevice::Append);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(m_executable, {});
    return m_process.waitForStarted(5000);
}

// SIGKILL goes straight to the pid; nothing happens when the program is not running.
void QuillmereRun::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
}

// False when it was not running, missed the deadline (it is then killed), crashed, or exited with
// nonzero status.
bool QuillmereRun::terminate(int deadlineMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return false;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(deadlineMs)) {
        kill();
        return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

int QuillmereRun::startSecondCopy(const QStringList &arguments, int deadlineMs)
{
    QProcess second;
    // Same environment, hence the same program and data folders as the main run. A failed start
    // also makes waitForFinished false, giving -1.
    second.setProcessEnvironment(environment());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(m_executable, arguments);
    if (!second.waitForFinished(deadlineMs)) {
        stopProcess(second);
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

QByteArray QuillmereRun::file(const QString &name) const
{
    QFile f(m_home.filePath(name));
    // Relative to the home, not the program folder; "<missing>" also stands for a file that cannot
    // be read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    // The mkpath result is not checked; a folder that cannot be made shows up as a failed open.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Example: for "[General]\nLanguage=de", section "General" and key "Language" give "de". The key
// must be followed directly by '=', so "Language = de" does not match; the first match inside the
// section wins.
QByteArray iniValue(const QByteArray &file, const QByteArray &section, const QByteArray &key)
{
    bool inSection = false;
    for (QByteArray line : file.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('['))
            inSection = line == "[" + section + "]";
        else if (inSection && line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    }
    return "<missing>";
}

PrivateBus::~PrivateBus()
{
    stopProcess(m_daemon);
}

bool PrivateBus::start(QString *error)
{
    // The configuration is a session bus listening in the private folder, with EXTERNAL
    // authentication and a policy that allows every send, eavesdrop and name.
    const QString config = m_dir.filePath("bus.conf");
    const QByteArray text
        = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
          "<busconfig>\n  <type>session</type>\n  <listen>unix:dir="
        + m_dir.path().toUtf8()
        + "</listen>\n  <auth>EXTERNAL</auth>\n"
          "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
          "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n";
    // An invalid QTemporaryDir leaves no folder to listen in.
    if (!m_dir.isValid() || !writeTestFile(config, text)) {
        *error = "cannot write the bus configuration";
        return false;
    }
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    // --nofork keeps the daemon as this process's child so that stopProcess can end it;
    // --print-address=1 writes its address to stdout.
    m_daemon.start("dbus-daemon", { "--config-file=" + config, "--nofork", "--print-address=1" });
    if (!m_daemon.waitForStarted(5000)) {
        *error = "dbus-daemon did not start";
        return false;
    }
    QElapsedTimer t;
    t.start();
    // Waits up to 15 seconds, in 200 ms steps, for a complete line.
    while (!m_daemon.canReadLine() && t.elapsed() < 15000)
        m_daemon.waitForReadyRead(200);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // An empty address means the daemon printed nothing in time.
    if (m_address.isEmpty()) {
        *error = "dbus-daemon gave no address";
        return false;
    }
    return true;
}
