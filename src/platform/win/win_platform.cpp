// Windows: RegisterHotKey with WM_HOTKEY taken from the thread's message
// queue, GetAsyncKeyState, SetWindowPos, the extended window styles,
// SetProcessWorkingSetSize, SHAppBarMessage and the per-user Run key.
#include "platform/platform.h"

#include "core/settings/shortcut_text.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QOperatingSystemVersion>
#include <QSettings>
#include <QWindow>

#include <shellapi.h>
#include <windows.h>

namespace {

// The one hot-key id this process registers; grabHotKey unregisters it before registering again,
// so at most one registration exists.
constexpr int HotKeyId = 0;
// The Run key under the current user, read and written through QSettings in its native format.
const char RunKey[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Null for a null window or one without a native window yet, so callers skip it instead of making
// winId() create one.
HWND hwndOf(QWindow *window)
{
    return window && window->handle() ? reinterpret_cast<HWND>(window->winId()) : nullptr;
}

// Maps each Platform call onto a Win32 call; the native event filter turns WM_HOTKEY messages for
// HotKeyId into calls of the stored handler.
class WinPlatform : public Platform, public QAbstractNativeEventFilter
{
public:
    // The filter stays installed for the object's whole life, so WM_HOTKEY on this thread's queue
    // reaches nativeEventFilter.
    WinPlatform() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~WinPlatform() override
    {
        releaseHotKey();
        // At shutdown the application object may already be gone, and then there is no filter to
        // remove.
        if (auto *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    const char *name() const override { return "win"; }

    void setTopmost(QWindow *window, bool on) override
    {
        // The flags keep position, size and activation as they are, so only the topmost band
        // changes.
        if (HWND h = hwndOf(window))
            SetWindowPos(
                h, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    bool grabHotKey(quint16 shortcut, std::function<void()> onPressed) override
    {
        releaseHotKey();
        // The low bits are used directly as the Win32 virtual-key code; 0 means no key was chosen.
        const UINT vk = shortcut & ShortcutBits::KeyMask;
        if (vk == 0)
            return false;
        // MOD_NOREPEAT keeps a held key from sending repeated WM_HOTKEY messages.
        UINT mods = MOD_NOREPEAT;
        if (shortcut & ShortcutBits::Shift)
            mods |= MOD_SHIFT;
        if (shortcut & ShortcutBits::Ctrl)
            mods |= MOD_CONTROL;
        if (shortcut & ShortcutBits::Alt)
            mods |= MOD_ALT;
        // Without a window the WM_HOTKEY goes to this thread's queue, where
        // the native event filter sees it.
        if (!RegisterHotKey(nullptr, HotKeyId, mods, vk))
            return false;
        // State changes only after registration succeeds, so a failure leaves nothing registered,
        // because the earlier key was already released above.
        m_registered = true;
        m_onPressed = std::move(onPressed);
        return true;
    }

    void releaseHotKey() override
    {
        if (!m_registered)
            return;
        UnregisterHotKey(nullptr, HotKeyId);
        m_registered = false;
        m_onPressed = nullptr;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // Other event types, and any message while nothing is registered, pass on to Qt untouched.
        if (!m_registered || eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_HOTKEY || msg->wParam != HotKeyId)
            return false;
        if (m_onPressed) {
            // Copied before the call because the handler may call grabHotKey or releaseHotKey,
            // which replace m_onPressed while it runs.
            const auto handler = m_onPressed;
            handler();
        }
        // Returning true consumes the message, so Qt does not handle it any further.
        return true;
    }

    // The high bit of GetAsyncKeyState says whether the key is down at this moment.
    bool leftCtrlDown() const override { return (GetAsyncKeyState(VK_LCONTROL) & 0x8000) != 0; }

    void setToolWindow(QWindow *window, bool on) override
    {
        HWND h = hwndOf(window);
        if (!h)
            return;
        // The two styles are swapped as a pair: the tool-window style keeps the window off the
        // taskbar, and the app-window style puts it back.
        LONG_PTR style = GetWindowLongPtrW(h, GWL_EXSTYLE);
        if (on)
            style = (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW);
        else
            style = (style & ~LONG_PTR(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW;
        SetWindowLongPtrW(h, GWL_EXSTYLE, style);
        // SWP_FRAMECHANGED makes Windows apply the changed extended style now; the other flags
        // leave place, size, order and activation alone.
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    bool forceForeground(QWindow *window) override
    {
        HWND h = hwndOf(window);
        if (!h)
            return false;
        // A minimized window is restored first, so the window brought forward is visible.
        if (IsIconic(h))
            ShowWindow(h, SW_RESTORE);
        if (GetForegroundWindow() == h)
            return true;
        // Attaching this window's input to the current foreground thread lets SetForegroundWindow
        // be accepted where Windows would otherwise refuse it.
        const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
        const DWORD ownThread = GetWindowThreadProcessId(h, nullptr);
        bool done = false;
        // Skipped when both windows share one thread, because attaching a thread to itself fails
        // and is not needed.
        if (foregroundThread != ownThread && AttachThreadInput(ownThread, foregroundThread, TRUE)) {
            BringWindowToTop(h);
            SetForegroundWindow(h);
            // Detached again at once, so the two threads stop sharing input state.
            AttachThreadInput(ownThread, foregroundThread, FALSE);
            done = GetForegroundWindow() == h;
        }
        // As a fallback, the foreground lock time-out is set to zero for the call, and the old
        // value is put back afterwards.
        if (!done) {
            DWORD timeout = 0;
            SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
            SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
            BringWindowToTop(h);
            SetForegroundWindow(h);
            SystemParametersInfoW(
                SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<PVOID>(UINT_PTR(timeout)), SPIF_SENDCHANGE);
        }
        // Reports what the system actually did, not what was asked.
        return GetForegroundWindow() == h;
    }

    // Passing -1 for both sizes asks Windows to remove as many pages as it can from the working
    // set.
    void trimWorkingSet() override { SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1)); }

    std::optional<TaskBarEdge> taskBarEdge() const override
    {
        APPBARDATA data = {};
        data.cbSize = sizeof(data);
        // Zero means the taskbar position could not be had.
        if (!SHAppBarMessage(ABM_GETTASKBARPOS, &data))
            return std::nullopt;
        switch (data.uEdge) {
        case ABE_LEFT:
            return TaskBarEdge::Left;
        case ABE_TOP:
            return TaskBarEdge::Top;
        case ABE_RIGHT:
            return TaskBarEdge::Right;
        case ABE_BOTTOM:
            return TaskBarEdge::Bottom;
        default:
            return std::nullopt;
        }
    }

    bool supportsOpacity() const override { return true; }

    // Layered windows came with Windows 2000 (5.0); every version Qt 6 runs
    // on has them, but the test stays a version test, not a list of names.
    bool canAlpha() const override
    {
        return QOperatingSystemVersion::current()
            >= QOperatingSystemVersion(QOperatingSystemVersion::Windows, 5);
    }

    bool setAutostart(const QString &name, const QString &command, bool on, QString *error) override
    {
        QSettings run(QString::fromLatin1(RunKey), QSettings::NativeFormat);
        // Quoted and given native separators, so a path with spaces runs as one program.
        if (on)
            run.setValue(name, QLatin1Char('"') + QDir::toNativeSeparators(command) + QLatin1Char('"'));
        else if (run.contains(name))
            run.remove(name);
        // sync() writes now, so status() reflects whether the write failed.
        run.sync();
        if (run.status() != QSettings::NoError) {
            if (error)
                *error = QStringLiteral("Unable to write the autostart entry %1").arg(name);
            return false;
        }
        return true;
    }

    bool hasAutostart(const QString &name) const override
    {
        // Tests only that a value of this name exists; the stored command is not compared.
        return QSettings(QString::fromLatin1(RunKey), QSettings::NativeFormat).contains(name);
    }

private:
    bool m_registered = false;
    std::function<void()> m_onPressed;
};

} // namespace

std::unique_ptr<Platform> createSystemPlatform()
{
    return std::make_unique<WinPlatform>();
}

void prepareWindowSystem()
{
    // Windows has one window system: nothing to pick.
}

void flushWindowSystem()
{
    // Windows applies window changes at once.
}
