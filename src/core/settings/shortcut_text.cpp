/*
 * Converts a 16-bit stored shortcut (a virtual-key code in the low byte plus the Shift, Ctrl and
 * Alt bits) to and from display text and Qt's QKeyCombination. Letters, digits, numeric-block
 * digits and F1-F24 are computed from code ranges; every other key comes from the kKeys table,
 * searched front to back, so the first matching entry wins. Entries with a null name are skipped
 * when naming a code, so they only serve the way back from Qt. Text parsing strips prefixes first
 * and then looks the rest up with keyFromName, and any path that finds no key yields 0.
 */
#include "core/settings/shortcut_text.h"

#include <array>
#include <span>

namespace {

// One named key: its virtual-key code, display name, Qt key, and whether Qt pairs that key with
// the keypad modifier.
struct KeyEntry
{
    quint8 vk;
    const char *name;
    Qt::Key key;
    // Lets the way back from Qt tell apart two entries with the same Qt key, such as Num -
    // (keypad) and - (main block), which both use Qt::Key_Minus.
    bool keypad; // Qt reports the key with Qt::KeypadModifier
};

// Keys with a fixed name. Letters, digits, numeric-block digits and F1-F24
// follow their rules in code below.
constexpr std::array<KeyEntry, 64> kKeys { {
    { 0x03, "Break", Qt::Key_Cancel, false },
    { 0x08, "BkSp", Qt::Key_Backspace, false },
    { 0x09, "Tab", Qt::Key_Tab, false },
    { 0x0C, "Clear", Qt::Key_Clear, false },
    { 0x0D, "Enter", Qt::Key_Return, false },
    { 0x13, "Pause", Qt::Key_Pause, false },
    { 0x14, "Caps Lock", Qt::Key_CapsLock, false },
    { 0x1B, "Esc", Qt::Key_Escape, false },
    { 0x20, "Space", Qt::Key_Space, false },
    { 0x21, "PgUp", Qt::Key_PageUp, false },
    { 0x22, "PgDn", Qt::Key_PageDown, false },
    { 0x23, "End", Qt::Key_End, false },
    { 0x24, "Home", Qt::Key_Home, false },
    { 0x25, "Left", Qt::Key_Left, false },
    { 0x26, "Up", Qt::Key_Up, false },
    { 0x27, "Right", Qt::Key_Right, false },
    { 0x28, "Down", Qt::Key_Down, false },
    { 0x29, "Select", Qt::Key_Select, false },
    { 0x2A, "Print", Qt::Key_Printer, false },
    { 0x2B, "Execute", Qt::Key_Execute, false },
    { 0x2C, "Print Screen", Qt::Key_Print, false },
    { 0x2D, "Ins", Qt::Key_Insert, false },
    { 0x2E, "Del", Qt::Key_Delete, false },
    { 0x2F, "Help", Qt::Key_Help, false },
    { 0x5D, "Application", Qt::Key_Menu, false },
    { 0x5F, "Sleep", Qt::Key_Sleep, false },
    { 0x6A, "Num *", Qt::Key_Asterisk, true },
    { 0x6B, "Num +", Qt::Key_Plus, true },
    { 0x6D, "Num -", Qt::Key_Minus, true },
    { 0x6E, "Num .", Qt::Key_Period, true },
    { 0x6F, "Num /", Qt::Key_Slash, true },
    { 0x90, "Num Lock", Qt::Key_NumLock, false },
    { 0x91, "Scroll Lock", Qt::Key_ScrollLock, false },
    { 0xA6, "Browser Back", Qt::Key_Back, false },
    { 0xA7, "Browser Forward", Qt::Key_Forward, false },
    { 0xA8, "Browser Refresh", Qt::Key_Refresh, false },
    { 0xA9, "Browser Stop", Qt::Key_Stop, false },
    { 0xAA, "Browser Search", Qt::Key_Search, false },
    { 0xAB, "Browser Favorites", Qt::Key_Favorites, false },
    { 0xAC, "Browser Home", Qt::Key_HomePage, false },
    { 0xAD, "Volume Mute", Qt::Key_VolumeMute, false },
    { 0xAE, "Volume Down", Qt::Key_VolumeDown, false },
    { 0xAF, "Volume Up", Qt::Key_VolumeUp, false },
    { 0xB0, "Next Track", Qt::Key_MediaNext, false },
    { 0xB1, "Previous Track", Qt::Key_MediaPrevious, false },
    { 0xB2, "Stop Media", Qt::Key_MediaStop, false },
    { 0xB3, "Play/Pause", Qt::Key_MediaTogglePlayPause, false },
    { 0xB4, "Mail", Qt::Key_LaunchMail, false },
    { 0xB5, "Select Media", Qt::Key_LaunchMedia, false },
    { 0xB6, "App 1", Qt::Key_Launch0, false },
    { 0xB7, "App 2", Qt::Key_Launch1, false },
    { 0xBA, ";", Qt::Key_Semicolon, false },
    { 0xBB, "=", Qt::Key_Equal, false },
    { 0xBC, ",", Qt::Key_Comma, false },
    { 0xBD, "-", Qt::Key_Minus, false },
    { 0xBE, ".", Qt::Key_Period, false },
    { 0xBF, "/", Qt::Key_Slash, false },
    { 0xC0, "`", Qt::Key_QuoteLeft, false },
    { 0xDB, "[", Qt::Key_BracketLeft, false },
    { 0xDC, "\\", Qt::Key_Backslash, false },
    { 0xDD, "]", Qt::Key_BracketRight, false },
    { 0xDE, "'", Qt::Key_Apostrophe, false },
    // Qt's own names for keys that also mean one of the above.
    { 0x0D, nullptr, Qt::Key_Enter, false },
    { 0x09, nullptr, Qt::Key_Backtab, false },
} };

// Pairs a stored modifier bit with Qt's modifier so both conversions can walk one list in each
// direction.
struct Modifier
{
    ShortcutValue bit;
    Qt::KeyboardModifier qt;
};
// KeypadModifier is deliberately absent: the keypad is encoded in the virtual-key code, not in a
// modifier bit.
constexpr std::array<Modifier, 3> kModifiers { {
    { ShortcutBits::Shift, Qt::ShiftModifier },
    { ShortcutBits::Ctrl, Qt::ControlModifier },
    { ShortcutBits::Alt, Qt::AltModifier },
} };

constexpr quint8 VkNumpad0 = 0x60;
constexpr quint8 VkNumpad9 = 0x69;
constexpr quint8 VkF1 = 0x70;
// F1 to F24, so the valid codes run from VkF1 to VkF1 + 23.
constexpr int FunctionKeys = 24;

bool isDigitKey(int vk)
{
    return vk >= '0' && vk <= '9';
}
bool isLetterKey(int vk)
{
    return vk >= 'A' && vk <= 'Z';
}
bool isNumpadDigit(int vk)
{
    return vk >= VkNumpad0 && vk <= VkNumpad9;
}
bool isFunctionKey(int vk)
{
    return vk >= VkF1 && vk < VkF1 + FunctionKeys;
}

// Ranges are tested before the table, so a code in a range never reaches the table. For example,
// VkNumpad0 + 3 gives "3" and VkF1 + 11 gives "F12". An unnamed code gives the empty string.
QString keyName(quint8 vk)
{
    if (isDigitKey(vk) || isLetterKey(vk))
        return QString(QLatin1Char(char(vk)));
    if (isNumpadDigit(vk))
        return QString(QLatin1Char(char('0' + vk - VkNumpad0)));
    if (isFunctionKey(vk))
        return QLatin1Char('F') + QString::number(vk - VkF1 + 1);
    for (const KeyEntry &k : kKeys)
        if (k.vk == vk && k.name)
            return QLatin1String(k.name);
    return QString();
}

// Virtual-key code of a key name in any letter case, 0 when none matches.
quint8 keyFromName(const QString &name)
{
    // A single character is upper-cased and taken as its own code when it is a letter or digit, so
    // "s" and "S" both give 'S'. Other single characters, such as ";", fall through to the table.
    if (name.size() == 1) {
        const char16_t c = QChar::toUpper(name.front().unicode());
        if (isDigitKey(c) || isLetterKey(c))
            return quint8(c);
    }
    // Accepts "F" followed by one or two digits with no leading zero. For example, "f12" gives
    // digits "12", n = 12, and returns VkF1 + 11. "F0" and "F05" are rejected by the leading-zero
    // test. "F25" is out of range and then fails the table lookup, giving 0.
    if (name.size() >= 2 && name.size() <= 3 && name.front().toUpper() == QLatin1Char('F')
        && name.at(1) != QLatin1Char('0')) {
        const QStringView digits = QStringView(name).mid(1);
        bool allDigits = true;
        for (QChar c : digits)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Non-digit text after the F sets n to 0 so the range test fails; toInt is never trusted
        // on mixed text.
        const int n = allDigits ? digits.toInt() : 0;
        if (n >= 1 && n <= FunctionKeys)
            return quint8(VkF1 + n - 1);
    }
    // Case-insensitive name match. Entries with a null name are skipped, and the empty string
    // matches no entry.
    for (const KeyEntry &k : kKeys)
        if (k.name && name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.vk;
    return 0;
}

struct Prefix
{
    const char *text;
    ShortcutValue bit;
};
// The order matters for output. Only the first three are written, so "^" is accepted when reading
// but never produced.
constexpr std::array<Prefix, 4> kPrefixes { {
    { "Shift+", ShortcutBits::Shift },
    { "Ctrl+", ShortcutBits::Ctrl },
    { "Alt+", ShortcutBits::Alt },
    { "^", ShortcutBits::Ctrl },
} };

} // namespace

// Example: Ctrl|Alt|'S' gives "Ctrl+Alt+S". When the low byte has no name, the result is empty
// even if modifier bits are set.
QString shortcutToText(ShortcutValue shortcut)
{
    const QString name = keyName(quint8(shortcut & ShortcutBits::KeyMask));
    if (name.isEmpty())
        return QString();
    QString text;
    for (const Prefix &p : std::span(kPrefixes).first(3))
        if (shortcut & p.bit)
            text += QLatin1String(p.text);
    return text + name;
}

// Only the whole text is trimmed. Spaces between a prefix and the key are not skipped.
ShortcutValue shortcutFromText(const QString &text)
{
    QString rest = text.trimmed();
    ShortcutValue bits = 0;
    // Passes repeat until one full pass removes nothing, so prefixes may come in any order and may
    // repeat. For example, "alt+^ctrl+x" gives Alt|Ctrl|'X'.
    for (bool found = true; found;) {
        found = false;
        for (const Prefix &p : kPrefixes) {
            const QLatin1String prefix(p.text);
            if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
                bits |= p.bit;
                rest.remove(0, prefix.size());
                found = true;
            }
        }
    }
    // A text made only of prefixes leaves an empty rest, for which keyFromName gives 0.
    const quint8 vk = keyFromName(rest);
    // The parsed modifiers are dropped when no key matched, so modifier-only text stores no hot
    // key.
    return vk ? ShortcutValue(bits | vk) : ShortcutValue(0);
}

QKeyCombination shortcutToKeyCombination(ShortcutValue shortcut)
{
    const int vk = shortcut & ShortcutBits::KeyMask;
    Qt::KeyboardModifiers mods;
    for (const Modifier &m : kModifiers)
        if (shortcut & m.bit)
            mods |= m.qt;

    Qt::Key key = Qt::Key_unknown;
    if (isDigitKey(vk) || isLetterKey(vk)) {
        key = Qt::Key(vk); // Qt uses the same codes for these
    } else if (isNumpadDigit(vk)) {
        // A numeric-block digit becomes the main digit key plus KeypadModifier. For example,
        // VkNumpad0 + 7 gives Key_7 with KeypadModifier.
        key = Qt::Key(Qt::Key_0 + vk - VkNumpad0);
        mods |= Qt::KeypadModifier;
    } else if (isFunctionKey(vk)) {
        key = Qt::Key(Qt::Key_F1 + vk - VkF1);
    } else {
        // Skipping null-named entries makes 0x0D give Key_Return, not Key_Enter, and 0x09 give
        // Key_Tab, not Key_Backtab.
        for (const KeyEntry &k : kKeys) {
            if (k.vk == vk && k.name) {
                key = k.key;
                if (k.keypad)
                    mods |= Qt::KeypadModifier;
                break;
            }
        }
    }
    // An unknown key is returned without its modifiers.
    if (key == Qt::Key_unknown)
        return QKeyCombination(Qt::Key_unknown);
    return QKeyCombination(mods, key);
}

ShortcutValue shortcutFromKeyCombination(QKeyCombination combination)
{
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    // Meta has no bit in the stored value, so it rejects the whole combination instead of being
    // dropped.
    if (mods & Qt::MetaModifier)
        return 0;
    const int key = combination.key();
    const bool keypad = mods & Qt::KeypadModifier;

    int vk = 0;
    // With the keypad modifier, Qt's digit key maps to the numeric-block code. Letters map
    // unchanged because Qt's Key_A..Key_Z equal the codes 'A'..'Z'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        vk = keypad ? VkNumpad0 + (key - Qt::Key_0) : key;
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        vk = key;
    else if (key >= Qt::Key_F1 && key < Qt::Key_F1 + FunctionKeys)
        vk = VkF1 + (key - Qt::Key_F1);
    // Pass 0 (keypad entries) runs only when the keypad modifier is set; pass 1 (main entries)
    // always runs. For example, Key_Minus with the keypad modifier finds the "Num -" entry, and
    // without it finds "-". Key_Enter from the keypad finds nothing in pass 0 and then 0x0D in
    // pass 1.
    if (!vk) {
        // The keypad's own keys first; a keypad key with no entry of its own
        // (Enter, or Home with Num Lock off) is the main key of that name.
        for (int pass = keypad ? 0 : 1; pass < 2 && !vk; ++pass)
            for (const KeyEntry &k : kKeys)
                if (k.key == key && k.keypad == (pass == 0)) {
                    vk = k.vk;
                    // Ends only the inner loop. The outer loop then stops on its !vk test.
                    break;
                }
    }
    if (!vk)
        return 0;
    ShortcutValue value = ShortcutValue(vk);
    // KeypadModifier is not listed in kModifiers, so it is not copied into the value; the keypad
    // is already carried by vk.
    for (const Modifier &m : kModifiers)
        if (mods & m.qt)
            value |= m.bit;
    return value;
}
