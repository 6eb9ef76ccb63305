/*
 * Converts colour values between stored text, names and the drawable 0xAARRGGBB form, using one
 * name table for both directions. colourToText makes the text and colourFromText reads it back.
 * colourToRgb and colourFromRgb swap the red and blue bytes between the stored 0x00BBGGRR order
 * and drawing order, and system colours are resolved through a function the caller supplies.
 */
#include "core/settings/colour_text.h"

#include "core/ini/ini_file.h"

#include <array>

namespace {

// Short form for the table rows, evaluated at compile time.
constexpr ColourValue sys(SystemColour c)
{
    return systemColour(c);
}

// Order matters: colourToText returns the first row whose value matches, and colourFromText the
// first row whose name matches.
constexpr std::array<NamedColour, 52> kNamedColours { {
    { "clBlack", 0x00000000 },
    { "clMaroon", 0x00000080 },
    { "clGreen", 0x00008000 },
    { "clOlive", 0x00008080 },
    { "clNavy", 0x00800000 },
    { "clPurple", 0x00800080 },
    { "clTeal", 0x00808000 },
    { "clGray", 0x00808080 },
    { "clSilver", 0x00C0C0C0 },
    { "clRed", 0x000000FF },
    { "clLime", 0x0000FF00 },
    { "clYellow", 0x0000FFFF },
    { "clBlue", 0x00FF0000 },
    { "clFuchsia", 0x00FF00FF },
    { "clAqua", 0x00FFFF00 },
    { "clWhite", 0x00FFFFFF },
    { "clMoneyGreen", 0x00C0DCC0 },
    { "clSkyBlue", 0x00F0CAA6 },
    { "clCream", 0x00F0FBFF },
    { "clMedGray", 0x00A4A0A0 },
    { "clScrollBar", sys(SystemColour::ScrollBar) },
    { "clBackground", sys(SystemColour::Background) },
    { "clActiveCaption", sys(SystemColour::ActiveCaption) },
    { "clInactiveCaption", sys(SystemColour::InactiveCaption) },
    { "clMenu", sys(SystemColour::Menu) },
    { "clWindow", sys(SystemColour::Window) },
    { "clWindowFrame", sys(SystemColour::WindowFrame) },
    { "clMenuText", sys(SystemColour::MenuText) },
    { "clWindowText", sys(SystemColour::WindowText) },
    { "clCaptionText", sys(SystemColour::CaptionText) },
    { "clActiveBorder", sys(SystemColour::ActiveBorder) },
    { "clInactiveBorder", sys(SystemColour::InactiveBorder) },
    { "clAppWorkSpace", sys(SystemColour::AppWorkSpace) },
    { "clHighlight", sys(SystemColour::Highlight) },
    { "clHighlightText", sys(SystemColour::HighlightText) },
    { "clBtnFace", sys(SystemColour::BtnFace) },
    { "clBtnShadow", sys(SystemColour::BtnShadow) },
    { "clGrayText", sys(SystemColour::GrayText) },
    { "clBtnText", sys(SystemColour::BtnText) },
    { "clInactiveCaptionText", sys(SystemColour::InactiveCaptionText) },
    { "clBtnHighlight", sys(SystemColour::BtnHighlight) },
    { "cl3DDkShadow", sys(SystemColour::DkShadow3D) },
    { "cl3DLight", sys(SystemColour::Light3D) },
    { "clInfoText", sys(SystemColour::InfoText) },
    { "clInfoBk", sys(SystemColour::InfoBk) },
    { "clHotLight", sys(SystemColour::HotLight) },
    { "clGradientActiveCaption", sys(SystemColour::GradientActiveCaption) },
    { "clGradientInactiveCaption", sys(SystemColour::GradientInactiveCaption) },
    { "clMenuHighlight", sys(SystemColour::MenuHighlight) },
    { "clMenuBar", sys(SystemColour::MenuBar) },
    { "clNone", Colours::None },
    { "clDefault", Colours::Default },
} };

} // namespace

std::span<const NamedColour> namedColours()
{
    return kNamedColours;
}

QString colourToText(ColourValue colour)
{
    for (const NamedColour &c : kNamedColours)
        if (c.value == colour)
            return QLatin1String(c.name);
    // No name matched, so the value is padded to eight hex digits and upper-cased. 0x00123456
    // gives "$00123456", and a system value with no name such as 0xFF000019 gives "$FF000019".
    return QLatin1Char('$') + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColourValue> colourFromText(const QString &text)
{
    const QString t = text.trimmed();
    for (const NamedColour &c : kNamedColours)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    // Names are tried before numbers. Narrowing through qint32 maps a negative decimal onto the
    // top-bit range: "-16777201" becomes 0xFF00000F, the same value as clBtnFace.
    if (const auto v = parseIniInteger(t))
        return static_cast<ColourValue>(static_cast<qint32>(*v));
    return std::nullopt;
}

quint32 colourToRgb(ColourValue colour, const SystemColourResolver &resolve)
{
    if (colour & 0x80000000u) {
        // The resolver's own alpha is discarded and replaced with full opacity.
        const quint32 rgb = resolve ? resolve(static_cast<int>(colour & 0xFF)) : 0;
        return 0xFF000000u | (rgb & 0x00FFFFFFu);
    }
    const quint32 r = colour & 0xFF;
    const quint32 g = (colour >> 8) & 0xFF;
    const quint32 b = (colour >> 16) & 0xFF;
    // Example: 0x000000FF (red in the low byte) gives 0xFFFF0000.
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

ColourValue colourFromRgb(quint32 rgb)
{
    const quint32 r = (rgb >> 16) & 0xFF;
    const quint32 g = (rgb >> 8) & 0xFF;
    const quint32 b = rgb & 0xFF;
    // The top byte is always zero, so a picked colour never becomes a system colour or a marker.
    // Example: 0x80FF0000 gives 0x000000FF.
    return (b << 16) | (g << 8) | r;
}
