#pragma once

#include "core/settings/colour_text.h"
#include "core/settings/font_style.h"
#include "core/settings/shortcut_text.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <variant>

class IniFile;

// Every key of Settings.ini with its section, type and default, written once
// here. Readers and writers name a key by its constant and go through
// readSetting/writeSetting, so a key's type decides its text form and its
// default cannot drift between the places that read it.

inline constexpr char SettingsFileName[] = "Settings.ini";

// A key with a fixed default; the type of the default picks the text form.
template <typename T> struct SettingKey
{
    const char *section;
    const char *name;
    T def;
};
using BoolKey = SettingKey<bool>;
using IntKey = SettingKey<int>;
using StringKey = SettingKey<const char *>;
using ColourKey = SettingKey<ColourValue>;
using ShortcutKey = SettingKey<ShortcutValue>;

// A window's left (Horizontal) or top (Vertical) edge; its default centres
// the window in the work area, so it needs the screen to be known.
struct PositionKey
{
    const char *section;
    const char *name;
    Qt::Orientation axis;
};

// The seven keys of a font section; [Font] and [TabFont] share the names and
// differ in their defaults.
struct FontKeys
{
    ColourKey colour;
    StringKey name;
    IntKey size;
    BoolKey bold;
    BoolKey italic;
    BoolKey underline;
    BoolKey strikeout;
};

constexpr FontKeys fontKeys(const char *section, ColourValue colour, const char *name, int size)
{
    return { { section, "Color", colour }, { section, "Name", name }, { section, "Size", size },
        { section, "Bold", false }, { section, "Italic", false }, { section, "Underline", false },
        { section, "Strikeout", false } };
}

// The exchange data file's built-in key, 29 ASCII letters and digits, the
// same in every copy of the program: data files are exchangeable only between
// copies that use the same key. The exchange code takes its key from the
// `DataFileKey` setting below and must use this value as its default.
inline constexpr char BuiltInDataFileKey[] = "Qm4tR8wLx2NcV7pKz9HbJ3sYd6FgE";
static_assert(sizeof(BuiltInDataFileKey) == 29 + 1);

namespace SettingKeys {

namespace WindowsProps {
    inline constexpr char Section[] = "WindowsProps";
    inline constexpr StringKey Language { Section, "Language", "" };
    inline constexpr ColourKey C1 { Section, "C1", 0x00DBE4E6 };
    inline constexpr ColourKey C2 { Section, "C2", 0x0098ACB1 };
    inline constexpr ColourKey C3 { Section, "C3", Colours::Gray };
    inline constexpr IntKey ColorScheme { Section, "ColorScheme", 0 };
    inline constexpr BoolKey ShowSidePanel { Section, "ShowSidePanel", true };
    inline constexpr IntKey Width { Section, "Width", 329 };
    inline constexpr IntKey Height { Section, "Height", 114 };
    inline constexpr PositionKey XPos { Section, "XPos", Qt::Horizontal };
    inline constexpr PositionKey YPos { Section, "YPos", Qt::Vertical };
    inline constexpr BoolKey StayVisible { Section, "StayVisible", false };
    inline constexpr BoolKey LockPosition { Section, "LockPosition", false };
    inline constexpr BoolKey AlwaysOnTop { Section, "AlwaysOnTop", true };
    inline constexpr BoolKey WordWrap { Section, "WordWrap", true };
    // The editor's background.
    inline constexpr ColourKey Color { Section, "Color", Colours::Cream };
    // "FirstLaunch_" and the program's version number, 100.
    inline constexpr BoolKey FirstLaunch_100 { Section, "FirstLaunch_100", true };
} // namespace WindowsProps

// The note editor's font and the tab strip's font.
inline constexpr FontKeys EditorFont = fontKeys("Font", systemColour(SystemColour::WindowText), "Tahoma", 7);
inline constexpr FontKeys TabFont = fontKeys("TabFont", Colours::Black, "Small Fonts", 6);

namespace Settings {
    inline constexpr char Section[] = "Settings";
    inline constexpr BoolKey VisOnStart { Section, "VisOnStart", false };
    inline constexpr IntKey TabStops { Section, "TabStops", 30 };
    inline constexpr BoolKey ShowCompleted { Section, "ShowCompleted", true };
    inline constexpr BoolKey AutoStart { Section, "AutoStart", true };
    inline constexpr BoolKey ShowSplash { Section, "ShowSplash", true };
    inline constexpr BoolKey AlphaBlend { Section, "AlphaBlend", true };
    inline constexpr BoolKey AlphaFade { Section, "AlphaFade", true };
    inline constexpr ShortcutKey HotKey { Section, "HotKey", ShortcutBits::Shift | ShortcutBits::Ctrl | 'S' };
    inline constexpr BoolKey HideScrollbars { Section, "HideScrollbars", false };
    inline constexpr BoolKey Url { Section, "Url", false };
    inline constexpr IntKey AlphaValue { Section, "AlphaValue", 224 };
    // The same key as the tray icon reads it at start-up, with its own default.
    // Not a second key: it is left out of allSettingKeys().
    inline constexpr IntKey AlphaValueAtTrayStart { Section, "AlphaValue", 200 };
    inline constexpr BoolKey HideFromAltTab { Section, "HideFromAltTab", false };
    inline constexpr BoolKey CustomIcon { Section, "CustomIcon", false };
    inline constexpr BoolKey IconTransparent { Section, "IconTransparent", false };
    inline constexpr BoolKey ShowReminderWindow { Section, "ShowReminderWindow", false };
    inline constexpr BoolKey AutoMinimize { Section, "AutoMinimize", false };
    inline constexpr BoolKey FlashButton { Section, "FlashButton", false };
    inline constexpr BoolKey NotifyViaPopup { Section, "NotifyViaPopup", true };
    inline constexpr BoolKey AutoDeleteExpired { Section, "AutoDeleteExpired", false };
    // A reminder whose minute passed while no tick ran triggers at the next
    // tick (within a day). Off: such minutes are not caught up.
    inline constexpr BoolKey CatchUpMissed { Section, "CatchUpMissed", false };
    inline constexpr BoolKey PlaySound { Section, "PlaySound", false };
    inline constexpr BoolKey LoopSound { Section, "LoopSound", false };
    // "..." means no sound file chosen.
    inline constexpr StringKey SndFile { Section, "SndFile", "..." };
    inline constexpr BoolKey DropShadow { Section, "DropShadow", false };
    inline constexpr BoolKey LPDropShadow { Section, "LPDropShadow", false };
    inline constexpr BoolKey HideSysIcon { Section, "HideSysIcon", false };
    inline constexpr BoolKey ClipCapture_Enabled { Section, "ClipCapture_Enabled", true };
    inline constexpr BoolKey ClipCapture_Ask { Section, "ClipCapture_Ask", true };
    inline constexpr BoolKey ClipCapture_InsertText { Section, "ClipCapture_InsertText", false };
    inline constexpr StringKey ClipCapture_Note { Section, "ClipCapture_Note", "" };
    inline constexpr StringKey LastQMX { Section, "LastQMX", "" };
    inline constexpr BoolKey ImportOverwrite { Section, "ImportOverwrite", true };
    // New locks use the strong format (Argon2id, AES-256-GCM); off: the
    // compatible one that every copy of the program reads.
    inline constexpr BoolKey StrongLock { Section, "StrongLock", false };
    inline constexpr StringKey DataFileKey { Section, "DataFileKey", BuiltInDataFileKey };
    // The program's website and the version file the update check reads;
    // only https addresses are used (see WebAddresses).
    inline constexpr StringKey HomepageURL { Section, "HomepageURL", "https://quillmere.example.org/" };
    inline constexpr StringKey UpdateURL { Section, "UpdateURL",
        "https://quillmere.example.org/version.txt" };
    // The folder holding Tabs.ini and the notes, for this machine; empty:
    // the program folder's Notes. A folder a sync engine keeps equal on
    // several machines can be named here.
    inline constexpr StringKey NotesFolder { Section, "NotesFolder", "" };
} // namespace Settings

namespace LaunchPanel {
    inline constexpr char Section[] = "LaunchPanel";
    inline constexpr BoolKey Visible { Section, "Visible", false };
    inline constexpr PositionKey XPos { Section, "XPos", Qt::Horizontal };
    inline constexpr PositionKey YPos { Section, "YPos", Qt::Vertical };
} // namespace LaunchPanel

namespace HotSpot {
    inline constexpr char Section[] = "Hot Spot";
    inline constexpr BoolKey Enabled { Section, "Enabled", false };
    inline constexpr BoolKey Top { Section, "Top", false };
    inline constexpr BoolKey Bottom { Section, "Bottom", false };
    inline constexpr BoolKey Left { Section, "Left", true };
    inline constexpr BoolKey Right { Section, "Right", false };
    inline constexpr IntKey Delay { Section, "Delay", 0 };
} // namespace HotSpot

namespace FloatDefault {
    inline constexpr char Section[] = "FloatDefault";
    inline constexpr BoolKey AlwaysOnTop { Section, "AlwaysOnTop", true };
    inline constexpr BoolKey ShowTitle { Section, "ShowTitle", true };
    inline constexpr BoolKey AutoHeight { Section, "AutoHeight", false };
    inline constexpr BoolKey HideFromAltTab { Section, "HideFromAltTab", true };
    inline constexpr BoolKey LockPosition { Section, "LockPosition", false };
    inline constexpr BoolKey URL { Section, "URL", false };
    inline constexpr BoolKey DropShadow { Section, "DropShadow", false };
    inline constexpr IntKey TLevel { Section, "TLevel", 0 };
    inline constexpr ColourKey BackColor1 { Section, "BackColor1", 0x00FDFDFD };
    inline constexpr ColourKey BackColor2 { Section, "BackColor2", 0x00FFE3D0 };
    inline constexpr ColourKey TitleColor { Section, "TitleColor", 0x00F1CDAD };
    inline constexpr ColourKey BorderColor { Section, "BorderColor", 0x00F1CDAD };
    inline constexpr StringKey FName { Section, "FName", "Arial" };
    // A colour, but stored as a plain decimal integer.
    inline constexpr IntKey FColor { Section, "FColor", 0 };
    inline constexpr IntKey FSize { Section, "FSize", 8 };
    // Font style bits, see FontStyle.
    inline constexpr IntKey FStyle { Section, "FStyle", 0 };
} // namespace FloatDefault

// The capture dialog's own last choices.
namespace ClipboardCapture {
    inline constexpr char Section[] = "Clipboard_Capture";
    inline constexpr BoolKey CreateNew { Section, "CreateNew", false };
    inline constexpr BoolKey InsertText { Section, "InsertText", false };
    inline constexpr StringKey Note { Section, "Note", "" };
} // namespace ClipboardCapture

} // namespace SettingKeys

// One entry per key of the file, in the order of its sections.
using AnySettingKey = std::variant<BoolKey, IntKey, StringKey, ColourKey, ShortcutKey, PositionKey>;
const QList<AnySettingKey> &allSettingKeys();

// Reading: a missing key gives the key's default, and so does text that is
// no value of the key's type (an int or bool that does not parse, a colour
// that is neither a name nor a number). A shortcut whose text does not parse
// is 0, no hot key.
bool readSetting(const IniFile &ini, const BoolKey &key);
int readSetting(const IniFile &ini, const IntKey &key);
QString readSetting(const IniFile &ini, const StringKey &key);
ColourValue readSetting(const IniFile &ini, const ColourKey &key);
ShortcutValue readSetting(const IniFile &ini, const ShortcutKey &key);
// workArea and windowSize give the default: the window centred in the work area.
int readSetting(const IniFile &ini, const PositionKey &key, const QRect &workArea, const QSize &windowSize);

// Writing in the type's text form: "1"/"0", decimal, the text itself, colour
// text, shortcut text.
void writeSetting(IniFile &ini, const BoolKey &key, bool value);
void writeSetting(IniFile &ini, const IntKey &key, int value);
void writeSetting(IniFile &ini, const StringKey &key, const QString &value);
void writeSetting(IniFile &ini, const ColourKey &key, ColourValue value);
void writeSetting(IniFile &ini, const ShortcutKey &key, ShortcutValue value);
void writeSetting(IniFile &ini, const PositionKey &key, int value);

// The top-left corner that centres a window of the given size in the work
// area, halves rounded toward zero.
QPoint centredPosition(const QRect &workArea, const QSize &windowSize);

// A font section read or written as a whole.
struct FontSetting
{
    ColourValue colour = 0;
    QString name;
    int size = 0;
    FontStyle style;

    friend bool operator==(const FontSetting &, const FontSetting &) = default;
};
FontSetting readFont(const IniFile &ini, const FontKeys &keys);
// What readFont gives for a file without the section.
FontSetting fontDefaults(const FontKeys &keys);
// Writes colour, name, size and the four style flags, in that order.
void writeFont(IniFile &ini, const FontKeys &keys, const FontSetting &font);
