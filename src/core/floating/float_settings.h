#pragma once

#include "core/settings/colour_text.h"

#include <QString>

class IniFile;

// What a floating window starts with when its note has no section of its
// own: the [FloatDefault] preferences.
struct FloatDefaults
{
    bool AlwaysOnTop = true;
    bool AutoHeight = false;
    bool LockPosition = false;
    bool HideFromAltTab = true;
    bool ShowTitle = true;
    bool Url = false;
    int Alpha = 255;
    ColourValue BackColor1 = 0x00FDFDFD;
    ColourValue BackColor2 = 0x00FFE3D0;
    ColourValue TitleColor = 0x00F1CDAD;
    ColourValue BorderColor = 0x00F1CDAD;
    ColourValue FColor = 0;
    QString FName = QStringLiteral("Arial");
    int FSize = 8;
    // Style bits of the font: bold 1, italic 2, underline 4, strikeout 8.
    int FStyle = 0;
};

// The opacity new floating notes get for the opacity level of the
// preferences (0 = 100% ... 8 = 20%); anything below 1 is fully opaque, and
// anything above 8 is read as 8.
int floatAlphaForLevel(int level);

// The opacity menu's values, "Visible" first, then 90% down to 20%.
inline constexpr int FloatOpacityValues[] = { 255, 230, 204, 179, 153, 128, 102, 77, 51 };
// The menu entry an opacity checks, or -1 when it is none of them.
int floatOpacityIndex(int alpha);

inline constexpr int FloatMinWidth = 80;
inline constexpr int FloatMinHeight = 40;
inline constexpr int FloatDefaultWidth = 220;
inline constexpr int FloatDefaultHeight = 65;

// One floating window's section of FTabs.ini: the note's name is the
// section's name; the fields are its keys in their order in the file.
struct FloatSettings
{
    int Width = FloatDefaultWidth;
    int Height = FloatDefaultHeight;
    int XPos = 0;
    int YPos = 0;
    bool AlwaysOnTop = true;
    bool AutoHeight = false;
    bool LockPosition = false;
    bool HideFromAltTab = true;
    bool ShowTitle = true;
    int AlphaValue = 255;
    ColourValue BColor1 = 0x00FDFDFD;
    ColourValue BColor2 = 0x00FFE3D0;
    ColourValue TitleColor = 0x00F1CDAD;
    ColourValue BorderColor = 0x00F1CDAD;
    ColourValue FColor = 0;
    QString FName = QStringLiteral("Arial");
    int FSize = 8;
    bool FBold = false;
    bool FItalic = false;
    bool FUnderline = false;
    bool FStrikeout = false;
    bool Url = false;

    friend bool operator==(const FloatSettings &, const FloatSettings &) = default;

    // All looks and switches from the defaults, 220 x 65 at 0, 0.
    static FloatSettings fromDefaults(const FloatDefaults &d);

    // The note's section; a missing or unreadable key takes its default.
    // Values a window cannot use are brought into range: the size to at least
    // 80 x 40 and at most 10000, the opacity to 51..255 (an invisible window
    // could not be found again to change it), the font size to 6..72, an
    // empty font name to the default's. The place is left as read: where it
    // goes on the screens is decided with the screens (keepOnScreen).
    static FloatSettings read(const IniFile &ftabs, const QString &noteName, const FloatDefaults &d);

    // Every key into the note's section, in their order; booleans as 1 and 0,
    // colours as colour text, FColor too.
    void write(IniFile &ftabs, const QString &noteName) const;
};
