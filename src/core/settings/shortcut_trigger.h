#pragma once

#include "core/settings/shortcut_text.h"

#include <QString>

// A stored shortcut in the trigger syntax a desktop's shortcut service
// takes (the freedesktop portal's preferred trigger): the modifiers
// "SHIFT+", "CTRL+", "ALT+" in that order, each when its bit is set, then the
// key's XKB keysym name: a letter in lower case ("s"), a digit, "F1" to
// "F24", "KP_0" to "KP_9", and the names of the table in the source
// ("Return", "Escape", "Prior", "Delete", "semicolon", ...). A key with no
// keysym name gives the empty text: no trigger is offered, and the desktop
// asks the user for one.
QString shortcutToPortalTrigger(ShortcutValue shortcut);
