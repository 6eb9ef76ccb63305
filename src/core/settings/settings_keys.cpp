/*
 * Implements the typed reads and writes over IniFile for the key constants, the table of every
 * key, and the font and position helpers. Each readSetting overload turns the key's section and
 * name into QString and hands IniFile the key's default, so a missing key yields that default.
 * Each writeSetting overload stores the value in its type's text form. buildTable lists the keys
 * section by section, and allSettingKeys builds that list once, on first use. A font is read or
 * written as its seven keys together, and a position's default is computed from the screen when
 * the key is read.
 */
#include "core/settings/settings_keys.h"

#include "core/ini/ini_file.h"

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

template <typename Key> QString section(const Key &key)
{
    return text(key.section);
}

template <typename Key> QString name(const Key &key)
{
    return text(key.name);
}

void appendFont(QList<AnySettingKey> &list, const FontKeys &f)
{
    list << f.colour << f.name << f.size << f.bold << f.italic << f.underline << f.strikeout;
}

// The order follows the file's sections. AlphaValueAtTrayStart is left out because it names the
// same key as AlphaValue.
QList<AnySettingKey> buildTable()
{
    using namespace SettingKeys;
    QList<AnySettingKey> t;
    {
        using namespace WindowsProps;
        t << Language << C1 << C2 << C3 << ColorScheme << ShowSidePanel << Width << Height << YPos << XPos
          << StayVisible << LockPosition << AlwaysOnTop << WordWrap << Color << FirstLaunch_100;
    }
    appendFont(t, EditorFont);
    appendFont(t, TabFont);
    {
        using namespace Settings;
        t << VisOnStart << TabStops << ShowCompleted << AutoStart << ShowSplash << AlphaBlend << AlphaFade
          << HotKey << HideScrollbars << Url << AlphaValue << HideFromAltTab << CustomIcon << IconTransparent
          << ShowReminderWindow << AutoMinimize << FlashButton << NotifyViaPopup << AutoDeleteExpired
          << CatchUpMissed << PlaySound << LoopSound << SndFile << DropShadow << LPDropShadow << HideSysIcon
          << ClipCapture_Enabled << ClipCapture_Ask << ClipCapture_InsertText << ClipCapture_Note << LastQMX
          << ImportOverwrite << DataFileKey << HomepageURL << UpdateURL << NotesFolder << StrongLock;
    }
    {
        using namespace LaunchPanel;
        t << Visible << XPos << YPos;
    }
    {
        using namespace HotSpot;
        t << Enabled << Top << Bottom << Left << Right << Delay;
    }
    {
        using namespace FloatDefault;
        t << AlwaysOnTop << ShowTitle << AutoHeight << HideFromAltTab << LockPosition << URL << DropShadow
          << TLevel << BackColor1 << BackColor2 << TitleColor << BorderColor << FName << FColor << FSize
          << FStyle;
    }
    {
        using namespace ClipboardCapture;
        t << CreateNew << InsertText << Note;
    }
    return t;
}

} // namespace

const QList<AnySettingKey> &allSettingKeys()
{
    // A function-local static is built once, on the first call, even with concurrent callers, and
    // every caller gets a reference to that same list.
    static const QList<AnySettingKey> table = buildTable();
    return table;
}

bool readSetting(const IniFile &ini, const BoolKey &key)
{
    return ini.readBool(section(key), name(key), key.def);
}

int readSetting(const IniFile &ini, const IntKey &key)
{
    return ini.readInt(section(key), name(key), key.def);
}

QString readSetting(const IniFile &ini, const StringKey &key)
{
    return ini.readString(section(key), name(key), text(key.def));
}

ColourValue readSetting(const IniFile &ini, const ColourKey &key)
{
    // A missing key returns the default without parsing. Text that is present but that
    // colourFromText rejects also falls back to key.def, through value_or.
    if (!ini.hasKey(section(key), name(key)))
        return key.def;
    return colourFromText(ini.readString(section(key), name(key))).value_or(key.def);
}

ShortcutValue readSetting(const IniFile &ini, const ShortcutKey &key)
{
    // Only a missing key gives key.def, for HotKey Shift+Ctrl+S. Text that is present is used as
    // shortcutFromText returns it, with no fallback to the default.
    if (!ini.hasKey(section(key), name(key)))
        return key.def;
    return shortcutFromText(ini.readString(section(key), name(key)));
}

int readSetting(const IniFile &ini, const PositionKey &key, const QRect &workArea, const QSize &windowSize)
{
    // The default is worked out on every read from the current work area and window size. A stored
    // value is returned as it is, not checked against the screen.
    const QPoint centred = centredPosition(workArea, windowSize);
    // The axis picks which coordinate of the centred corner serves as the default.
    return ini.readInt(section(key), name(key), key.axis == Qt::Horizontal ? centred.x() : centred.y());
}

void writeSetting(IniFile &ini, const BoolKey &key, bool value)
{
    ini.writeBool(section(key), name(key), value);
}

void writeSetting(IniFile &ini, const IntKey &key, int value)
{
    ini.writeInt(section(key), name(key), value);
}

void writeSetting(IniFile &ini, const StringKey &key, const QString &value)
{
    ini.writeString(section(key), name(key), value);
}

void writeSetting(IniFile &ini, const ColourKey &key, ColourValue value)
{
    ini.writeString(section(key), name(key), colourToText(value));
}

void writeSetting(IniFile &ini, const ShortcutKey &key, ShortcutValue value)
{
    ini.writeString(section(key), name(key), shortcutToText(value));
}

// Stored as a plain integer, the same as an IntKey; the centring default matters only when
// reading.
void writeSetting(IniFile &ini, const PositionKey &key, int value)
{
    ini.writeInt(section(key), name(key), value);
}

// Example: work area at (100, 0) of 1000x800 and a 329x114 window give x = 100 + 500 - 164 = 436
// and y = 0 + 400 - 57 = 343.
QPoint centredPosition(const QRect &workArea, const QSize &windowSize)
{
    // The work area's own corner counts: with a panel on the left or top, or
    // a primary screen that is not the leftmost, centring from 0 would miss.
    return { workArea.left() + workArea.width() / 2 - windowSize.width() / 2,
        workArea.top() + workArea.height() / 2 - windowSize.height() / 2 };
}

FontSetting readFont(const IniFile &ini, const FontKeys &keys)
{
    // Each of the seven keys is read on its own, so a partly present section mixes stored values
    // with defaults.
    FontSetting f;
    f.colour = readSetting(ini, keys.colour);
    f.name = readSetting(ini, keys.name);
    f.size = readSetting(ini, keys.size);
    f.style.bold = readSetting(ini, keys.bold);
    f.style.italic = readSetting(ini, keys.italic);
    f.style.underline = readSetting(ini, keys.underline);
    f.style.strikeout = readSetting(ini, keys.strikeout);
    return f;
}

FontSetting fontDefaults(const FontKeys &keys)
{
    // Built from the keys' defaults alone, with no IniFile. The name literal goes through text()
    // just as readSetting converts it.
    return { keys.colour.def, text(keys.name.def), keys.size.def,
        { keys.bold.def, keys.italic.def, keys.underline.def, keys.strikeout.def } };
}

void writeFont(IniFile &ini, const FontKeys &keys, const FontSetting &font)
{
    // All seven keys are written even when they equal their defaults, so after a save the section
    // is always complete.
    writeSetting(ini, keys.colour, font.colour);
    writeSetting(ini, keys.name, font.name);
    writeSetting(ini, keys.size, font.size);
    writeSetting(ini, keys.bold, font.style.bold);
    writeSetting(ini, keys.italic, font.style.italic);
    writeSetting(ini, keys.underline, font.style.underline);
    writeSetting(ini, keys.strikeout, font.style.strikeout);
}
