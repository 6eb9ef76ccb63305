/*
 * A set WAYLAND_DISPLAY is enough on its own; otherwise XDG_SESSION_TYPE must equal wayland
 * ignoring case, so "WAYLAND" counts too.
 */
#include "platform/system/session_type.h"

#include <QtGlobal>

bool isWaylandSession(const QString &waylandDisplay, const QString &sessionType)
{
    return !waylandDisplay.isEmpty()
        || sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

bool isWaylandSession()
{
    return isWaylandSession(
        qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE"));
}
