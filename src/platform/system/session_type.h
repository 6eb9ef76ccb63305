#pragma once

#include <QString>

// Whether the desktop session is a Wayland one: the compositor's socket is
// named (WAYLAND_DISPLAY) or the login manager says so (XDG_SESSION_TYPE).
// True whether this program talks Wayland itself or runs through XWayland:
// either way the X server sees no key pressed in a Wayland window, so a
// system-wide hot key goes through the desktop's shortcut service.
bool isWaylandSession(const QString &waylandDisplay, const QString &sessionType);
// The same for this process's environment.
bool isWaylandSession();
