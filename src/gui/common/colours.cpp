/*
 * Converts stored colour values and font settings to and from Qt's QColor and QFont. System colour
 * indices are resolved by passing colourToRgb a lookup that maps each index through roleOf to a
 * role of the application's active palette. So system colours follow the current palette, while
 * explicit colours pass through as RGB. toQFont takes face and size from the setting and combines
 * its styles with those of the base font.
 */
#include "gui/common/colours.h"

#include <QApplication>
#include <QPalette>

namespace {

// Maps each system colour index to the closest palette role. Any index not listed, including one
// outside the enum, falls back to Button.
QPalette::ColorRole roleOf(int index)
{
    switch (SystemColour(index)) {
    case SystemColour::Window:
    case SystemColour::InfoBk:
        return QPalette::Base;
    case SystemColour::WindowText:
    case SystemColour::MenuText:
    case SystemColour::CaptionText:
    case SystemColour::InfoText:
        return QPalette::Text;
    case SystemColour::Highlight:
    case SystemColour::MenuHighlight:
    case SystemColour::ActiveCaption:
    case SystemColour::GradientActiveCaption:
    case SystemColour::HotLight:
        return QPalette::Highlight;
    case SystemColour::HighlightText:
        return QPalette::HighlightedText;
    case SystemColour::BtnText:
        return QPalette::ButtonText;
    case SystemColour::BtnShadow:
    case SystemColour::InactiveBorder:
        return QPalette::Mid;
    case SystemColour::DkShadow3D:
    case SystemColour::WindowFrame:
        return QPalette::Shadow;
    case SystemColour::BtnHighlight:
    case SystemColour::Light3D:
        return QPalette::Light;
    case SystemColour::GrayText:
    case SystemColour::InactiveCaptionText:
        return QPalette::PlaceholderText;
    default:
        return QPalette::Button;
    }
}

} // namespace

QColor toQColor(ColourValue colour)
{
    // The lookup reads the Active colour group at the time of the call, so a palette change shows
    // on the next conversion.
    const quint32 argb = colourToRgb(colour, [](int index) {
        return quint32(QApplication::palette().color(QPalette::Active, roleOf(index)).rgb());
    });
    return QColor::fromRgb(argb);
}

ColourValue fromQColor(const QColor &colour)
{
    return colourFromRgb(colour.rgb());
}

QFont toQFont(const FontSetting &setting, const QFont &base)
{
    QFont f = base;
    f.setFamily(setting.name);
    // A size of zero or less keeps the base font's point size.
    if (setting.size > 0)
        f.setPointSize(setting.size);
    // Styles are combined, so a base that is bold with a setting that is italic gives bold italic.
    const FontStyle style = setting.style | FontStyle { f.bold(), f.italic(), f.underline(), f.strikeOut() };
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeout);
    return f;
}

FontSetting fromQFont(const QFont &font, ColourValue colour)
{
    FontSetting s;
    s.colour = colour;
    s.name = font.family();
    // A font set in pixels reports a point size of -1, which toQFont then ignores and keeps the
    // base size.
    s.size = font.pointSize();
    s.style = FontStyle { font.bold(), font.italic(), font.underline(), font.strikeOut() };
    return s;
}
