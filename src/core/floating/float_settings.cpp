/*
 * Builds a floating window's settings from the program's defaults, reads them from the window's
 * FTabs.ini section with the defaults filling absent keys, and writes them back under the same
 * keys; opacity levels map to alpha values through FloatOpacityValues.
 */
#include "core/floating/float_settings.h"

#include "core/ini/ini_file.h"

#include <algorithm>

namespace {

constexpr int MaxSide = 10000;
constexpr int MinAlpha = 51;

ColourValue readColour(const IniFile &ini, const QString &section, const char *key, ColourValue def)
{
    const QString k = QLatin1String(key);
    // An absent key and text that colourFromText cannot parse both give def.
    if (!ini.hasKey(section, k))
        return def;
    return colourFromText(ini.readString(section, k)).value_or(def);
}

} // namespace

int floatAlphaForLevel(int level)
{
    // Level 0 or below is fully opaque without the table; 9 and above read entry 8, so only
    // indices 1 to 8 are read here.
    if (level < 1)
        return 255;
    return FloatOpacityValues[std::min(level, 8)];
}

int floatOpacityIndex(int alpha)
{
    // Only an exact match counts: an alpha that is not in the table gives -1.
    for (int i = 0; i < int(std::size(FloatOpacityValues)); ++i)
        if (FloatOpacityValues[i] == alpha)
            return i;
    return -1;
}

FloatSettings FloatSettings::fromDefaults(const FloatDefaults &d)
{
    // Width, Height, XPos and YPos are not set here and keep FloatSettings's own initial values.
    FloatSettings s;
    s.AlwaysOnTop = d.AlwaysOnTop;
    s.AutoHeight = d.AutoHeight;
    s.LockPosition = d.LockPosition;
    s.HideFromAltTab = d.HideFromAltTab;
    s.ShowTitle = d.ShowTitle;
    s.AlphaValue = std::clamp(d.Alpha, MinAlpha, 255);
    s.BColor1 = d.BackColor1;
    s.BColor2 = d.BackColor2;
    s.TitleColor = d.TitleColor;
    s.BorderColor = d.BorderColor;
    s.FColor = d.FColor;
    // A blank or all-space font name falls back to Arial; a name with spaces around it is kept as
    // given.
    s.FName = d.FName.trimmed().isEmpty() ? QStringLiteral("Arial") : d.FName;
    s.FSize = std::clamp(d.FSize, 6, 72);
    // FStyle is a bit set: 5 gives bold and underline, 12 underline and strikeout.
    s.FBold = (d.FStyle & 1) != 0;
    s.FItalic = (d.FStyle & 2) != 0;
    s.FUnderline = (d.FStyle & 4) != 0;
    s.FStrikeout = (d.FStyle & 8) != 0;
    s.Url = d.Url;
    return s;
}

FloatSettings FloatSettings::read(const IniFile &ini, const QString &name, const FloatDefaults &d)
{
    // Every key falls back to the value fromDefaults gives, so a missing section reads as the
    // defaults except for the font style.
    const FloatSettings def = fromDefaults(d);
    FloatSettings s;
    auto i = [&](const char *key, int v) { return ini.readInt(name, QLatin1String(key), v); };
    auto b = [&](const char *key, bool v) { return ini.readBool(name, QLatin1String(key), v); };
    // Stored sizes are kept between the minimum and 10000: a Width of 50000 reads as 10000.
    s.Width = std::clamp(i("Width", def.Width), FloatMinWidth, MaxSide);
    s.Height = std::clamp(i("Height", def.Height), FloatMinHeight, MaxSide);
    s.XPos = i("XPos", def.XPos);
    s.YPos = i("YPos", def.YPos);
    s.AlwaysOnTop = b("AlwaysOnTop", def.AlwaysOnTop);
    s.AutoHeight = b("AutoHeight", def.AutoHeight);
    s.LockPosition = b("LockPosition", def.LockPosition);
    s.HideFromAltTab = b("HideFromAltTab", def.HideFromAltTab);
    s.ShowTitle = b("ShowTitle", def.ShowTitle);
    // An alpha stored below 51 is raised to it, as in fromDefaults.
    s.AlphaValue = std::clamp(i("AlphaValue", def.AlphaValue), MinAlpha, 255);
    s.BColor1 = readColour(ini, name, "BColor1", def.BColor1);
    s.BColor2 = readColour(ini, name, "BColor2", def.BColor2);
    s.TitleColor = readColour(ini, name, "TitleColor", def.TitleColor);
    s.BorderColor = readColour(ini, name, "BorderColor", def.BorderColor);
    s.FColor = readColour(ini, name, "FColor", def.FColor);
    s.FName = ini.readString(name, QStringLiteral("FName"), def.FName).trimmed();
    if (s.FName.isEmpty())
        s.FName = def.FName;
    s.FSize = std::clamp(i("FSize", def.FSize), 6, 72);
    // The style flags fall back to false, not to the defaults' FStyle.
    s.FBold = b("FBold", false);
    s.FItalic = b("FItalic", false);
    s.FUnderline = b("FUnderline", false);
    s.FStrikeout = b("FStrikeout", false);
    s.Url = b("Url", def.Url);
    return s;
}

void FloatSettings::write(IniFile &ini, const QString &name) const
{
    auto i = [&](const char *key, int v) { ini.writeInt(name, QLatin1String(key), v); };
    auto b = [&](const char *key, bool v) { ini.writeBool(name, QLatin1String(key), v); };
    auto c
        = [&](const char *key, ColourValue v) { ini.writeString(name, QLatin1String(key), colourToText(v)); };
    // Writes every field under the keys read uses, so values that passed through read's clamps are
    // stored clamped.
    i("Width", Width);
    i("Height", Height);
    i("XPos", XPos);
    i("YPos", YPos);
    b("AlwaysOnTop", AlwaysOnTop);
    b("AutoHeight", AutoHeight);
    b("LockPosition", LockPosition);
    b("HideFromAltTab", HideFromAltTab);
    b("ShowTitle", ShowTitle);
    i("AlphaValue", AlphaValue);
    c("BColor1", BColor1);
    c("BColor2", BColor2);
    c("TitleColor", TitleColor);
    c("BorderColor", BorderColor);
    c("FColor", FColor);
    ini.writeString(name, QStringLiteral("FName"), FName);
    i("FSize", FSize);
    b("FBold", FBold);
    b("FItalic", FItalic);
    b("FUnderline", FUnderline);
    b("FStrikeout", FStrikeout);
    b("Url", Url);
}
