#pragma once

#include <QKeyCombination>
#include <QString>
#include <QtGlobal>

// A keyboard shortcut as the settings file and the hot key keep it: 16 bits,
// a Windows virtual-key code in the low byte plus modifier bits. Stored files
// rely on these numbers, so the virtual-key codes stay even on X11.
using ShortcutValue = quint16;

namespace ShortcutBits {
inline constexpr ShortcutValue Shift = 0x2000;
inline constexpr ShortcutValue Ctrl = 0x4000;
inline constexpr ShortcutValue Alt = 0x8000;
inline constexpr ShortcutValue KeyMask = 0x00FF;
} // namespace ShortcutBits

// "Shift+", "Ctrl+", "Alt+" in that order, each when its bit is set, then the
// key's name: "BkSp", "Tab", "Enter", "Esc", "Space", "PgUp", "PgDn", "End",
// "Home", "Left", "Up", "Right", "Down", "Ins", "Del", the letter or digit
// itself (also for the digits of the numeric block), "F1" to "F24".
//
// Other keys have no name that the system could give us here, so a fixed
// table of our own names them (English, as a US keyboard labels them):
//   0x03 "Break", 0x0C "Clear", 0x13 "Pause", 0x14 "Caps Lock",
//   0x29 "Select", 0x2A "Print", 0x2B "Execute", 0x2C "Print Screen",
//   0x2F "Help", 0x5D "Application", 0x5F "Sleep",
//   0x6A "Num *", 0x6B "Num +", 0x6D "Num -", 0x6E "Num .", 0x6F "Num /",
//   0x90 "Num Lock", 0x91 "Scroll Lock",
//   0xA6 "Browser Back", 0xA7 "Browser Forward", 0xA8 "Browser Refresh",
//   0xA9 "Browser Stop", 0xAA "Browser Search", 0xAB "Browser Favorites",
//   0xAC "Browser Home", 0xAD "Volume Mute", 0xAE "Volume Down",
//   0xAF "Volume Up", 0xB0 "Next Track", 0xB1 "Previous Track",
//   0xB2 "Stop Media", 0xB3 "Play/Pause", 0xB4 "Mail", 0xB5 "Select Media",
//   0xB6 "App 1", 0xB7 "App 2",
//   0xBA ";", 0xBB "=", 0xBC ",", 0xBD "-", 0xBE ".", 0xBF "/", 0xC0 "`",
//   0xDB "[", 0xDC "\", 0xDD "]", 0xDE "'".
// A key with no name at all (the modifier keys themselves, mouse buttons,
// unassigned codes, 0) gives the empty text: such a value is no usable hot
// key, and the empty text reads back as 0.
QString shortcutToText(ShortcutValue shortcut);

// The prefixes "Shift+", "Ctrl+", "Alt+" in any order and any letter case,
// "^" for "Ctrl+", then a key name of the table above in any letter case.
// Text whose key name matches no key gives 0 (no hot key).
ShortcutValue shortcutFromText(const QString &text);

// The same shortcut as Qt names it, for the hot-key field and the hot-key
// grab. Digits of the numeric block and its operator keys carry
// Qt::KeypadModifier. A key Qt has no name for gives Qt::Key_unknown.
QKeyCombination shortcutToKeyCombination(ShortcutValue shortcut);

// Back from Qt: 0 when the key has no virtual-key code here, or when a
// modifier the value cannot hold (Meta) is pressed.
ShortcutValue shortcutFromKeyCombination(QKeyCombination combination);
