#pragma once

#include "platform/platform.h"

// X11 (through the xcb connection Qt already holds): XGrabKey on the root
// window for the hot key, XQueryKeymap for the left Ctrl key, EWMH client
// messages for "above", "skip taskbar" and activation, an autostart entry in
// the XDG autostart folder. createSystemPlatform() is null when the session
// has no X connection.

// The X keysym for a Windows virtual-key code (stored shortcuts keep those
// codes); 0 when the key has none here.
unsigned long keysymForVirtualKey(int virtualKey);
