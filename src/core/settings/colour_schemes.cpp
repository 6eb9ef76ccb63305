/*
 * Serves the built-in schemes in list order and derives from them the look of a list index, where
 * a choice in the list settles, and the list's text. The separator and "Custom" live only in the
 * list, not in the table.
 */
#include "core/settings/colour_schemes.h"

namespace {

constexpr ColourValue White = 0x00FFFFFF;

// Values as the settings file writes them (0x00BBGGRR).
constexpr BuiltInScheme kSchemes[] = {
    { "Sand", 0x00DBE4E6, 0x0098ACB1, Colours::Gray, Colours::Cream, Colours::Black },
    { "Ocean", 0x00E5E7DD, 0x00A68963, Colours::Black, 0x00F1E2DA, Colours::Black },
    { "XP Blue", 0x00E6AA82, 0x00E15500, 0x00282828, White, White },
    { "XP Silver", 0x00E3D7D7, 0x00F4F4F4, 0x00927777, White, Colours::Gray },
    { "XP Olive Green", 0x0096CDC3, 0x0082B9AA, 0x0069A08C, White, White },
};
// A table length other than the separator's index fails to build, so list positions and table rows
// cannot drift apart.
static_assert(std::size(kSchemes) == SchemeIndex::Separator);

} // namespace

std::span<const BuiltInScheme> builtInSchemes()
{
    return kSchemes;
}

std::optional<SchemeLook> schemeLook(int index)
{
    if (index < 0 || index >= int(std::size(kSchemes)))
        return std::nullopt;
    const BuiltInScheme &s = kSchemes[index];
    SchemeLook look;
    look.c1 = s.c1;
    look.c2 = s.c2;
    look.c3 = s.c3;
    look.editorColor = s.editorColor;
    look.editorFont = { Colours::Black, QString::fromLatin1(SchemeFontName), SchemeEditorFontSize, {} };
    look.tabFont = { s.tabFontColor, QString::fromLatin1(SchemeFontName), SchemeTabFontSize, {} };
    return look;
}

int schemeChoice(int index)
{
    // Example: 5 gives 4, 6 (Custom) stays 6, and -1 or 7 gives 0.
    if (index == SchemeIndex::Separator)
        return SchemeIndex::XPOliveGreen;
    if (index < 0 || index >= SchemeIndex::Count)
        return SchemeIndex::Sand;
    return index;
}

QStringList schemeListEntries(const QString &defaultWord)
{
    QStringList entries;
    for (const BuiltInScheme &s : kSchemes)
        entries << QString::fromLatin1(s.name);
    // Entry 0 is replaced after the loop, so the table itself keeps the bare name.
    entries[0] = QStringLiteral("Sand (") + defaultWord + QLatin1Char(')');
    entries << QStringLiteral("==============") << QStringLiteral("Custom");
    return entries;
}
