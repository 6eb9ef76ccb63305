#pragma once

#include "platform/platform.h"

#include <memory>

// The platform of a Wayland session: what the window system's own
// implementation does (X11 through XWayland, or nothing for a native Wayland
// client), but the hot key through the desktop's shortcut service (the
// freedesktop portal), since the X server sees no key pressed in a Wayland
// window. Where the service is missing, refuses or the user declines, the
// grab of the implementation inside stays the only one, as it was before,
// and stderr says once how to bind "quillmere --toggle" instead. Activation
// tokens handed over (by the shortcut service or a "--toggle" start) let the
// next call-up take the focus past the compositor's focus-stealing rules.
std::unique_ptr<Platform> wrapForWaylandSession(std::unique_ptr<Platform> inside);

// The shortcut's id and the text the desktop shows beside it.
inline constexpr const char *ToggleShortcutId = "toggle-notes";
inline constexpr const char *ToggleShortcutDescription = "Show or hide the notes";
