#pragma once

#include "core/shell/taskbar_edge.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

// The program talks to the window system only through this interface; each
// system has one implementation, picked by the build.
class Platform
{
public:
    virtual ~Platform() = default;

    // A short name of the implementation ("x11", "win", "null").
    virtual const char *name() const = 0;

    // Keeps a window above others (or not) without re-creating, moving or
    // activating it.
    virtual void setTopmost(QWindow *window, bool on) = 0;

    // Grabs one system-wide hot key, a shortcut value (virtual-key code in the
    // low byte, Shift 0x2000, Ctrl 0x4000, Alt 0x8000), and calls onPressed
    // whenever it is pressed. False, with nothing grabbed, when the system
    // refuses: another program holds the combination, or the key has no code
    // here. A new grab replaces the previous one.
    virtual bool grabHotKey(quint16 shortcut, std::function<void()> onPressed) = 0;
    virtual void releaseHotKey() = 0;

    // Whether the left Ctrl key is down at this moment.
    virtual bool leftCtrlDown() const = 0;

    // No taskbar button (and no pager entry) for the window, or back to normal.
    // A window not shown yet takes it from its next show: window systems
    // may forget it while a window is hidden, so set it before each show.
    virtual void setToolWindow(QWindow *window, bool on) = 0;

    // Brings the window to the foreground, past the system's focus-stealing
    // rules where it can; true when it is the foreground window afterwards.
    virtual bool forceForeground(QWindow *window) = 0;

    // A token from the desktop (the shortcut service's, or the one a
    // "--toggle" start was given) that lets the next forceForeground take
    // the focus where the compositor keeps it from programs. Used once.
    virtual void setActivationToken(const QByteArray &token) { Q_UNUSED(token); }

    // Hands unused memory back to the system.
    virtual void trimWorkingSet() = 0;

    // The edge where the taskbar lies; none when the system cannot tell.
    virtual std::optional<TaskBarEdge> taskBarEdge() const = 0;

    // Whether windows can be translucent (fades are shown).
    virtual bool supportsOpacity() const = 0;

    // Whether translucency is actually drawn right now: on X11 a compositing
    // manager runs (it owns _NET_WM_CM_S<screen>); on Windows the version has
    // layered windows. The Preferences dialog greys its opacity and
    // drop-shadow choices out without it, keeping their stored values.
    virtual bool canAlpha() const = 0;

    // The entry that starts a program when the user logs on. name names the
    // entry, command is the program's full path. False with *error set when
    // the entry cannot be written or removed.
    virtual bool setAutostart(const QString &name, const QString &command, bool on, QString *error) = 0;
    virtual bool hasAutostart(const QString &name) const = 0;
    // At start: an entry of the program's that runs a program no longer
    // there (a package removed, a copy moved) is made to run command.
    virtual void refreshAutostart(const QString &name, const QString &command) { }
};

// The implementation for this build and session. Falls back to the null
// implementation when the window system is not reachable (offscreen tests).
// In a Wayland session (with a real window system plugin) the hot key goes
// through the desktop's shortcut service (platform/portal/).
std::unique_ptr<Platform> createPlatform();
std::unique_ptr<Platform> createNullPlatform();

// The system's own implementation, defined once in x11/, win/ or null/ (the
// build compiles only the one for its system); null when this session has
// no window system to talk to.
std::unique_ptr<Platform> createSystemPlatform();

// Called before the application object exists: picks the Qt platform plugin
// that this build's implementation talks to. The X11 implementation runs a
// Wayland session through XWayland when it has one (DISPLAY set), unless
// QT_QPA_PLATFORM names a plugin.
void prepareWindowSystem();

// Sends what the program has asked of the window system so far. Qt sends
// its requests when events come in; a change made from a timer alone (a
// fade step) would otherwise wait for the next event.
void flushWindowSystem();
