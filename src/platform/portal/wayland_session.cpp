/*
 * Wraps another Platform and passes every service through to it, except two. The hot key is asked
 * of the desktop's GlobalShortcuts portal, and foregrounding can spend a stored activation token.
 * A grab starts an asynchronous bind and returns true. If the portal fails later, the inner
 * implementation's grab is made with the same shortcut and handler. Presses from the portal store
 * any token they carry and run the handler; the next forceForeground uses that token once.
 */
#include "platform/portal/wayland_session.h"

#include "core/settings/shortcut_trigger.h"
#include "platform/portal/portal_shortcut.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdio>

namespace {

class WaylandSessionPlatform : public Platform
{
public:
    explicit WaylandSessionPlatform(std::unique_ptr<Platform> inside)
        : m_inside(std::move(inside))
        , m_portal(QDBusConnection::sessionBus())
    {
        // The lambdas use the member m_portal as context, so they are disconnected when this
        // object is destroyed.
        QObject::connect(&m_portal, &PortalShortcut::failed, &m_portal, [this](const QString &why) {
            hintOnce(why);
            // As before: the grab of the window system, which over XWayland
            // still sees keys pressed in the program's own windows.
            if (m_onPressed)
                m_inside->grabHotKey(m_shortcut, m_onPressed);
        });
        QObject::connect(&m_portal, &PortalShortcut::activated, &m_portal, [this](const QByteArray &token) {
            // An empty token keeps one stored earlier, such as a --toggle start's.
            if (!token.isEmpty())
                m_activationToken = token;
            if (m_onPressed) {
                // The handler may bind again; keep it alive while it runs.
                const auto handler = m_onPressed;
                handler();
            }
        });
    }

    const char *name() const override { return m_inside->name(); }
    void setTopmost(QWindow *window, bool on) override { m_inside->setTopmost(window, on); }

    // The previous grab, both portal and inner, is dropped first. The handler is kept for the
    // portal's presses and for a later fallback grab.
    bool grabHotKey(quint16 shortcut, std::function<void()> onPressed) override
    {
        releaseHotKey();
        m_shortcut = shortcut;
        m_onPressed = std::move(onPressed);
        m_portal.bind(QLatin1String(ToggleShortcutId), QLatin1String(ToggleShortcutDescription),
            shortcutToPortalTrigger(shortcut));
        // The answer comes later; a refusal then says so and falls back.
        return true;
    }

    // With the handler cleared, a failure reported later makes no fallback grab.
    void releaseHotKey() override
    {
        m_portal.release();
        m_inside->releaseHotKey();
        m_onPressed = nullptr;
    }

    bool leftCtrlDown() const override { return m_inside->leftCtrlDown(); }
    void setToolWindow(QWindow *window, bool on) override { m_inside->setToolWindow(window, on); }

    bool forceForeground(QWindow *window) override
    {
        // exchange empties the stored token on either branch, so it is used at most once.
        const QByteArray token = std::exchange(m_activationToken, QByteArray());
        if (!token.isEmpty() && window
            && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            // Qt's Wayland plugin hands this variable's token to the
            // compositor (xdg-activation) on the next activation request,
            // and clears it.
            qputenv("XDG_ACTIVATION_TOKEN", token);
            window->requestActivate();
            // Reports whether Qt sees the window active right after the request.
            return window->isActive();
        }
        // Without a token, or off the Wayland plugin (XWayland), the inner implementation decides.
        return m_inside->forceForeground(window);
    }

    void setActivationToken(const QByteArray &token) override { m_activationToken = token; }

    void trimWorkingSet() override { m_inside->trimWorkingSet(); }
    std::optional<TaskBarEdge> taskBarEdge() const override { return m_inside->taskBarEdge(); }
    bool supportsOpacity() const override { return m_inside->supportsOpacity(); }
    bool canAlpha() const override { return m_inside->canAlpha(); }
    bool setAutostart(const QString &name, const QString &command, bool on, QString *error) override
    {
        return m_inside->setAutostart(name, command, on, error);
    }
    bool hasAutostart(const QString &name) const override { return m_inside->hasAutostart(name); }

private:
    // m_hinted limits the message to one per wrapper, even when every grab fails.
    void hintOnce(const QString &why)
    {
        if (m_hinted)
            return;
        m_hinted = true;
        std::fprintf(stderr,
            "Quillmere: the desktop gives no system-wide hot key (%s). To call the notes up from anywhere, "
            "bind a shortcut of your desktop to the command: quillmere --toggle\n",
            qUtf8Printable(why));
        std::fflush(stderr);
    }

    std::unique_ptr<Platform> m_inside;
    PortalShortcut m_portal;
    quint16 m_shortcut = 0;
    std::function<void()> m_onPressed;
    QByteArray m_activationToken;
    bool m_hinted = false;
};

} // namespace

std::unique_ptr<Platform> wrapForWaylandSession(std::unique_ptr<Platform> inside)
{
    return std::make_unique<WaylandSessionPlatform>(std::move(inside));
}
