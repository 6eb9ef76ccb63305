/*
 * Builds a desktop shortcut-service trigger string from a stored shortcut by mapping its
 * virtual-key code to an XKB keysym name. keysymName covers function keys and keypad digits by
 * range and other codes through a switch. shortcutToPortalTrigger adds the modifier prefixes and
 * handles letters and digits directly. Codes without a keysym name produce the empty string.
 */
#include "core/settings/shortcut_trigger.h"

namespace {

// The keysym name of a virtual-key code; null when it has none.
const char *keysymName(int vk)
{
    static constexpr const char *Function[] = { "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
        "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24" };
    static constexpr const char *Keypad[]
        = { "KP_0", "KP_1", "KP_2", "KP_3", "KP_4", "KP_5", "KP_6", "KP_7", "KP_8", "KP_9" };
    // 0x70..0x87 is 24 codes, matching the 24 names in Function, so the index vk - 0x70 stays in
    // bounds.
    if (vk >= 0x70 && vk <= 0x87)
        return Function[vk - 0x70];
    if (vk >= 0x60 && vk <= 0x69)
        return Keypad[vk - 0x60];
    switch (vk) {
    case 0x03:
        return "Break";
    case 0x08:
        return "BackSpace";
    case 0x09:
        return "Tab";
    case 0x0C:
        return "Clear";
    case 0x0D:
        return "Return";
    case 0x13:
        return "Pause";
    case 0x14:
        return "Caps_Lock";
    case 0x1B:
        return "Escape";
    case 0x20:
        return "space";
    case 0x21:
        return "Prior";
    case 0x22:
        return "Next";
    case 0x23:
        return "End";
    case 0x24:
        return "Home";
    case 0x25:
        return "Left";
    case 0x26:
        return "Up";
    case 0x27:
        return "Right";
    case 0x28:
        return "Down";
    case 0x29:
        return "Select";
    // Two different codes share the keysym "Print".
    case 0x2A:
    case 0x2C:
        return "Print";
    case 0x2B:
        return "Execute";
    case 0x2D:
        return "Insert";
    case 0x2E:
        return "Delete";
    case 0x2F:
        return "Help";
    case 0x5D:
        return "Menu";
    case 0x6A:
        return "KP_Multiply";
    case 0x6B:
        return "KP_Add";
    case 0x6D:
        return "KP_Subtract";
    case 0x6E:
        return "KP_Decimal";
    case 0x6F:
        return "KP_Divide";
    case 0x90:
        return "Num_Lock";
    case 0x91:
        return "Scroll_Lock";
    case 0xBA:
        return "semicolon";
    case 0xBB:
        return "equal";
    case 0xBC:
        return "comma";
    case 0xBD:
        return "minus";
    case 0xBE:
        return "period";
    case 0xBF:
        return "slash";
    case 0xC0:
        return "grave";
    case 0xDB:
        return "bracketleft";
    case 0xDC:
        return "backslash";
    case 0xDD:
        return "bracketright";
    case 0xDE:
        return "apostrophe";
    // Media, browser and application-launch codes, such as 0x5F and 0xA6..0xB7, are not in the
    // switch, so they get no trigger.
    default:
        return nullptr;
    }
}

} // namespace

QString shortcutToPortalTrigger(ShortcutValue shortcut)
{
    const int vk = shortcut & ShortcutBits::KeyMask;
    QString key;
    // Letters are lowered to their keysym spelling and digits stay as they are. For example,
    // Ctrl|'S' gives "CTRL+s".
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = QChar(vk).toLower();
    else if (const char *name = keysymName(vk))
        key = QLatin1String(name);
    // With no key name, the modifiers are dropped too and the whole trigger is empty.
    if (key.isEmpty())
        return {};
    QString out;
    if (shortcut & ShortcutBits::Shift)
        out += QLatin1String("SHIFT+");
    if (shortcut & ShortcutBits::Ctrl)
        out += QLatin1String("CTRL+");
    if (shortcut & ShortcutBits::Alt)
        out += QLatin1String("ALT+");
    return out + key;
}
