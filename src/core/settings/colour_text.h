#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <span>

// A colour as the settings file, the schemes and floating notes store it:
// 32 bits, 0x00BBGGRR for a plain colour (red in the low byte), 0xFF000000
// plus an index for a system colour that follows the desktop's palette, and
// two markers, clNone and clDefault. Stored files rely on these numbers, so
// they stay as they are even though no platform here has such an index.
using ColourValue = quint32;

namespace Colours {
inline constexpr ColourValue Black = 0x00000000;
inline constexpr ColourValue Gray = 0x00808080;
inline constexpr ColourValue Cream = 0x00F0FBFF;
inline constexpr ColourValue None = 0x1FFFFFFF;
inline constexpr ColourValue Default = 0x20000000;
inline constexpr ColourValue SystemBase = 0xFF000000;
} // namespace Colours

// The system colour indexes that have a name; the GUI maps them to palette
// roles. Index 25 has no name.
enum class SystemColour : int
{
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkSpace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

constexpr ColourValue systemColour(SystemColour index)
{
    return Colours::SystemBase | static_cast<ColourValue>(index);
}

struct NamedColour
{
    const char *name;
    ColourValue value;
};
// Every colour that has a name ("clGray", "clBtnFace", "clNone", ...).
std::span<const NamedColour> namedColours();

// The colour's name when it has one (grey is always "clGray"), otherwise "$"
// and 8 upper-case hexadecimal digits, for example "$00DBE4E6".
QString colourToText(ColourValue colour);

// A colour name in any letter case, or integer text ("$00DBE4E6",
// "14410982", also negative decimal for system colours). Anything else gives
// nullopt: the caller falls back to its default instead of failing.
std::optional<ColourValue> colourFromText(const QString &text);

// Turns a system colour index (0-255) into 0xAARRGGBB; the GUI builds one
// from the palette.
using SystemColourResolver = std::function<quint32(int index)>;

// 0xFFRRGGBB for drawing. A value with its top bit set is a system colour:
// its low byte goes to the resolver (black when there is none). Any other
// value gives its three low bytes, so clNone draws white and clDefault black:
// the gradient rules work on these bytes, and stored schemes rely on it.
quint32 colourToRgb(ColourValue colour, const SystemColourResolver &resolve = {});

// The colour value of an 0xAARRGGBB colour (alpha dropped), for colours
// picked in a dialog.
ColourValue colourFromRgb(quint32 rgb);
