#include "platform/platform.h"

#include "platform/system/session_type.h"

#if defined(QM_WAYLAND_PORTAL)
#include "platform/portal/wayland_session.h"

#include <QGuiApplication>
#endif

std::unique_ptr<Platform> createPlatform()
{
    std::unique_ptr<Platform> p = createSystemPlatform();
    if (!p)
        p = createNullPlatform();
#if defined(QM_WAYLAND_PORTAL)
    // Only where windows reach a desktop: the offscreen tests of a developer
    // on a Wayland desktop must not bind that desktop's shortcuts.
    const QString plugin = QGuiApplication::platformName();
    if (isWaylandSession() && (plugin == QLatin1String("xcb") || plugin.startsWith(QLatin1String("wayland"))))
        return wrapForWaylandSession(std::move(p));
#endif
    return p;
}
