/*
 * Implements the Platform operations on X11 through the application's xcb connection and Xlib
 * display. A global hot key is a passive key grab on the root window, repeated for every Caps Lock
 * and Num Lock combination, and the native event filter matches key presses against the stored key
 * code and modifiers before calling the stored handler. Window states such as keep-above and
 * skip-taskbar go as client messages to the window manager, or straight into the window's property
 * for a window not yet shown. createSystemPlatform returns null when Qt is not on X, and
 * prepareWindowSystem must run before the application object so that Qt picks its X plugin.
 */
#include "platform/x11/x11_platform.h"

#include "core/paths/autostart_entry.h"
#include "core/settings/shortcut_text.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <xcb/xcb.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <vector>

// Turns the program's virtual-key code into an X keysym, or 0 when there is none. Letters go to
// the lower-case keysyms: 'C' gives XK_a + 2, which is XK_c; 0x65 gives XK_KP_0 + 5.
unsigned long keysymForVirtualKey(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    if (vk >= 0x60 && vk <= 0x69)
        return XK_KP_0 + (vk - 0x60);
    // 0x70 to 0x87 covers 24 keys counted from XK_F1: 0x7B gives XK_F1 + 11, which is XK_F12.
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + (vk - 0x70);
    switch (vk) {
    case 0x03:
        return XK_Break;
    case 0x08:
        return XK_BackSpace;
    case 0x09:
        return XK_Tab;
    case 0x0C:
        return XK_Clear;
    case 0x0D:
        return XK_Return;
    case 0x13:
        return XK_Pause;
    case 0x14:
        return XK_Caps_Lock;
    case 0x1B:
        return XK_Escape;
    case 0x20:
        return XK_space;
    case 0x21:
        return XK_Prior;
    case 0x22:
        return XK_Next;
    case 0x23:
        return XK_End;
    case 0x24:
        return XK_Home;
    case 0x25:
        return XK_Left;
    case 0x26:
        return XK_Up;
    case 0x27:
        return XK_Right;
    case 0x28:
        return XK_Down;
    case 0x29:
        return XK_Select;
    case 0x2A:
        return XK_Print;
    case 0x2B:
        return XK_Execute;
    case 0x2C:
        return XK_Print;
    case 0x2D:
        return XK_Insert;
    case 0x2E:
        return XK_Delete;
    case 0x2F:
        return XK_Help;
    case 0x5D:
        return XK_Menu;
    case 0x6A:
        return XK_KP_Multiply;
    case 0x6B:
        return XK_KP_Add;
    case 0x6D:
        return XK_KP_Subtract;
    case 0x6E:
        return XK_KP_Decimal;
    case 0x6F:
        return XK_KP_Divide;
    case 0x90:
        return XK_Num_Lock;
    case 0x91:
        return XK_Scroll_Lock;
    case 0xBA:
        return XK_semicolon;
    case 0xBB:
        return XK_equal;
    case 0xBC:
        return XK_comma;
    case 0xBD:
        return XK_minus;
    case 0xBE:
        return XK_period;
    case 0xBF:
        return XK_slash;
    case 0xC0:
        return XK_grave;
    case 0xDB:
        return XK_bracketleft;
    case 0xDC:
        return XK_backslash;
    case 0xDD:
        return XK_bracketright;
    case 0xDE:
        return XK_apostrophe;
    default:
        // An unknown code gives 0, which grabHotKey treats as a failure.
        return 0;
    }
}

namespace {

// X11 back end; the connection and display belong to Qt and are only borrowed, never closed here.
class X11Platform : public Platform, public QAbstractNativeEventFilter
{
public:
    X11Platform(xcb_connection_t *connection, Display *display)
        : m_connection(connection)
        , m_display(display)
    {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        // The first screen of the connection supplies the root window used for grabs and
        // window-manager messages.
        m_root = xcb_setup_roots_iterator(setup).data->root;
        // The Xlib default screen number names the compositing selection that canAlpha looks for.
        m_screenNumber = DefaultScreen(display);
        // The filter sees every xcb event, including the key presses the root grab delivers.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11Platform() override
    {
        releaseHotKey();
        if (auto *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    const char *name() const override { return "x11"; }

    void setTopmost(QWindow *window, bool on) override
    {
        // Keep-above has no second state to change, so null is passed.
        wmState(window, on, "_NET_WM_STATE_ABOVE", nullptr);
    }

    bool grabHotKey(quint16 shortcut, std::function<void()> onPressed) override
    {
        // Any earlier grab is released first, so every failure below leaves no hot key at all.
        releaseHotKey();
        const unsigned long sym = keysymForVirtualKey(shortcut & ShortcutBits::KeyMask);
        if (sym == 0)
            return false;
        // 0 when the current keyboard map has no key with that symbol.
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (code == 0)
            return false;
        uint16_t mods = 0;
        if (shortcut & ShortcutBits::Shift)
            mods |= XCB_MOD_MASK_SHIFT;
        if (shortcut & ShortcutBits::Ctrl)
            mods |= XCB_MOD_MASK_CONTROL;
        // Alt is taken to be Mod1.
        if (shortcut & ShortcutBits::Alt)
            mods |= XCB_MOD_MASK_1;

        // The grab must hold whatever the state of Caps Lock and Num Lock.
        const uint16_t numLock = numLockMask();
        // If Num Lock is Mod2, the four variants are 0, Lock, Mod2 and Mod2|Lock, each OR-ed with
        // the chosen modifiers.
        std::vector<uint16_t> variants { 0, XCB_MOD_MASK_LOCK };
        if (numLock) {
            variants.push_back(numLock);
            variants.push_back(numLock | XCB_MOD_MASK_LOCK);
        }
        std::vector<uint16_t> grabbed;
        for (uint16_t v : variants) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                m_connection, 0, m_root, mods | v, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // Another program's grab fails with BadAccess; only a checked
            // request shows it.
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                free(error);
                // The variants already grabbed are undone, so a partial grab never stays behind.
                for (uint16_t g : grabbed)
                    xcb_ungrab_key(m_connection, code, m_root, mods | g);
                // The ungrabs are unchecked requests, so the flush sends them now.
                xcb_flush(m_connection);
                return false;
            }
            grabbed.push_back(v);
        }
        // Stored only after every variant has succeeded; releaseHotKey relies on m_code being
        // nonzero only in that case.
        m_code = code;
        m_mods = mods;
        m_variants = grabbed;
        m_onPressed = std::move(onPressed);
        return true;
    }

    void releaseHotKey() override
    {
        // m_code 0 means no grab is held.
        if (m_code == 0)
            return;
        for (uint16_t v : m_variants)
            xcb_ungrab_key(m_connection, m_code, m_root, m_mods | v);
        xcb_flush(m_connection);
        m_code = 0;
        m_variants.clear();
        m_onPressed = nullptr;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // Only xcb events that arrive while a grab is held are examined; everything else goes on
        // to Qt.
        if (m_code == 0 || eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // The top bit marks an event sent by another client; masking it off lets such a key press
        // match too.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        // Lock and Num Lock are left out of the comparison, matching the grab variants; Mod4 is
        // included, so a press with it held does not match.
        constexpr uint16_t looked
            = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
        // The modifiers must match exactly, so with a Ctrl+K grab a Ctrl+Shift+K press is passed
        // on to Qt.
        if (key->event != m_root || key->detail != m_code || (key->state & looked) != m_mods)
            return false;
        if (m_onPressed) {
            // The handler may replace the grab; keep it alive while it runs.
            const auto handler = m_onPressed;
            handler();
        }
        // Consumed, so Qt does not deliver the key press to a window.
        return true;
    }

    bool leftCtrlDown() const override
    {
        // XQueryKeymap fills 256 bits, one per key code: code 37 is bit 5 of byte 4.
        const KeyCode code = XKeysymToKeycode(m_display, XK_Control_L);
        if (code == 0)
            return false;
        char keys[32] = {};
        XQueryKeymap(m_display, keys);
        return (keys[code / 8] >> (code % 8)) & 1;
    }

    void setToolWindow(QWindow *window, bool on) override
    {
        // Skip-taskbar and skip-pager are changed together in one message.
        wmState(window, on, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
    }

    bool forceForeground(QWindow *window) override
    {
        if (!window || !window->handle())
            return false;
        // Source 2 (a pager) asks the window manager to activate the window
        // even where it would refuse an application's own request.
        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = xcb_window_t(window->winId());
        ev.type = atom("_NET_ACTIVE_WINDOW");
        ev.data.data32[0] = 2;
        ev.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&ev));
        xcb_flush(m_connection);
        // Qt's own activation request follows the message to the window manager.
        window->requestActivate();
        // Reads the root's _NET_ACTIVE_WINDOW right away, so the result is whatever the window
        // manager has set by then.
        return activeWindow() == xcb_window_t(window->winId());
    }

    void trimWorkingSet() override
    {
#if defined(__GLIBC__)
        // Returns freed heap memory to the system under glibc; elsewhere this does nothing.
        malloc_trim(0);
#endif
    }

    std::optional<TaskBarEdge> taskBarEdge() const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return std::nullopt;
        // The edge is inferred from where the primary screen's available area falls short of its
        // full geometry.
        return taskBarEdgeFromWorkArea(screen->geometry(), screen->availableGeometry());
    }

    bool supportsOpacity() const override
    {
        return true;
    }

    // A compositing manager announces itself by owning the selection
    // _NET_WM_CM_S<n> of the screen it composites.
    bool canAlpha() const override
    {
        // Screen 0 gives the selection name _NET_WM_CM_S0.
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_screenNumber);
        const xcb_atom_t selection = atom(name.constData());
        if (selection == XCB_ATOM_NONE)
            return false;
        // No owner means no compositing manager, so false is returned.
        xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
        const bool owned = reply && reply->owner != XCB_NONE;
        free(reply);
        return owned;
    }

    // The XDG autostart entry is named after the desktop entry id, whatever
    // name the caller gives.
    bool setAutostart(const QString &, const QString &command, bool on, QString *error) override
    {
        // Both paths report failures through *error from the shared autostart helpers.
        return on ? writeAutostartEntry(autostartFolder(), command, error)
                  : removeAutostartEntry(autostartFolder(), error);
    }

    bool hasAutostart(const QString &) const override
    {
        return hasAutostartEntry(autostartFolder());
    }

    void refreshAutostart(const QString &, const QString &command) override
    {
        // A failed refresh only logs a warning, since this call has no way to return an error.
        const QString error = refreshAutostartEntry(autostartFolder(), command);
        if (!error.isEmpty())
            qWarning("Quillmere: %s", qUtf8Printable(error));
    }

private:
    // Looks an atom up by name with one round trip to the server per call; nothing is cached.
    xcb_atom_t atom(const char *name) const
    {
        // only_if_exists is 0, so the server creates a missing atom; a failed request gives
        // XCB_ATOM_NONE.
        const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    // A _NET_WM_STATE change sent to the window manager: the window is
    // neither re-created nor moved nor activated. The window manager takes
    // the message only for a mapped window and drops the states when the
    // window is unmapped; before a window is mapped its client writes the
    // property itself (Qt keeps what it finds there when it maps), so
    // callers set the states again before each show.
    void wmState(QWindow *window, bool on, const char *first, const char *second)
    {
        if (!window || !window->handle())
            return;
        // A hidden window takes the direct property route described above.
        if (!window->isVisible()) {
            unmappedWmState(xcb_window_t(window->winId()), on, { first, second });
            return;
        }
        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = xcb_window_t(window->winId());
        ev.type = atom("_NET_WM_STATE");
        // 1 adds the states and 0 removes them.
        ev.data.data32[0] = on ? 1 : 0;
        ev.data.data32[1] = atom(first);
        // 0 in the second slot means only one state changes.
        ev.data.data32[2] = second ? uint32_t(atom(second)) : uint32_t(0);
        // Source indication 1 marks the request as coming from a normal application.
        ev.data.data32[3] = 1;
        // Sent to the root with the substructure masks, so that the window manager, which selects
        // them there, receives it.
        xcb_send_event(m_connection, 0, m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&ev));
        xcb_flush(m_connection);
    }

    // Edits the window's _NET_WM_STATE property directly, keeping the states already there,
    // whether Qt or anyone else set them.
    void unmappedWmState(xcb_window_t window, bool on, std::array<const char *, 2> names)
    {
        const xcb_atom_t property = atom("_NET_WM_STATE");
        std::vector<xcb_atom_t> states;
        // Reads up to 1024 32-bit values; a missing or mistyped property starts from an empty
        // list.
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            // The length is in bytes, so it is divided by 4 to count atoms.
            states.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        for (const char *name : names) {
            if (!name)
                continue;
            const xcb_atom_t state = atom(name);
            // Removing first avoids a duplicate when adding, and it drops the state when removing.
            std::erase(states, state);
            if (on)
                states.push_back(state);
        }
        // Replace mode writes the whole edited list back.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
            uint32_t(states.size()), states.data());
        xcb_flush(m_connection);
    }

    // Reads the window the window manager currently reports as active, or 0 when none is set.
    xcb_window_t activeWindow() const
    {
        const xcb_get_property_cookie_t cookie
            = xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        xcb_window_t w = 0;
        // Fewer than 4 bytes means no active window is set, and 0 is returned.
        if (reply && xcb_get_property_value_length(reply) >= 4)
            w = *static_cast<xcb_window_t *>(xcb_get_property_value(reply));
        free(reply);
        return w;
    }

    // The modifier bit that Num Lock sets, 0 when it has none.
    uint16_t numLockMask() const
    {
        // If the Num Lock key code sits in row 1 of the modifier map, the mask is 1 << 1, which is
        // Mod2.
        const KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
        XModifierKeymap *map = XGetModifierMapping(m_display);
        uint16_t mask = 0;
        if (map && numLock) {
            // Rows 0 to 7 are Shift, Lock, Control and Mod1 to Mod5; the first row that holds the
            // key wins.
            for (int mod = 0; mod < 8 && !mask; ++mod)
                for (int k = 0; k < map->max_keypermod; ++k)
                    if (map->modifiermap[mod * map->max_keypermod + k] == numLock) {
                        mask = uint16_t(1 << mod);
                        break;
                    }
        }
        if (map)
            XFreeModifiermap(map);
        return mask;
    }

    xcb_connection_t *m_connection;
    Display *m_display;
    // Root window of the first screen; grabs and window-manager messages go here.
    xcb_window_t m_root = 0;
    int m_screenNumber = 0;
    // Grabbed key code; 0 whenever no hot key is held.
    KeyCode m_code = 0;
    // Modifiers the grab requires, without Lock or Num Lock.
    uint16_t m_mods = 0;
    // Lock and Num Lock combinations actually grabbed, each of which must be ungrabbed on release.
    std::vector<uint16_t> m_variants;
    std::function<void()> m_onPressed;
};

} // namespace

std::unique_ptr<Platform> createSystemPlatform()
{
    // Null when Qt runs on another platform plugin or no GUI application exists, so the caller
    // gets no X11 back end.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return nullptr;
    return std::make_unique<X11Platform>(x11->connection(), x11->display());
}

// Must run before the application object is made, because Qt reads QT_QPA_PLATFORM when it picks
// its plugin; a choice already set by the user is left as it is.
void prepareWindowSystem()
{
    // Global hot keys, topmost windows and the pointer at the screen edge
    // all go through X; on Wayland, Qt would otherwise pick its Wayland
    // plugin and leave this layer nothing to talk to. Measured under weston
    // with XWayland: through X the windows keep their opacity and the
    // hot-spot and X11 hot-key fallbacks stay; as a native Wayland client
    // no window can be placed, made translucent or kept on top, and the
    // pointer is not seen outside the program's windows. The README tells
    // how to choose the native plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Pushes queued X requests to the server now instead of at the event loop's next flush; without an
// X connection it does nothing.
void flushWindowSystem()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
}
