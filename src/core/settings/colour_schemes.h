#pragma once

#include "core/settings/colour_text.h"
#include "core/settings/settings_keys.h"

#include <QStringList>

#include <optional>
#include <span>

// The colour schemes of the Visual Options page. The scheme list holds the
// five built-in schemes, a separator line and "Custom"; the index of the
// chosen entry is the ColorScheme key, so the positions are fixed.
namespace SchemeIndex {
inline constexpr int Sand = 0;
inline constexpr int Ocean = 1;
inline constexpr int XPBlue = 2;
inline constexpr int XPSilver = 3;
inline constexpr int XPOliveGreen = 4;
inline constexpr int Separator = 5;
inline constexpr int Custom = 6;
inline constexpr int Count = 7;
} // namespace SchemeIndex

struct BuiltInScheme
{
    const char *name;
    ColourValue c1; // the border gradient's start, unselected tabs
    ColourValue c2; // its end, switched-on toggles
    ColourValue c3; // the thin frame
    ColourValue editorColor;
    ColourValue tabFontColor;
};
// The five built-in schemes, Sand first.
std::span<const BuiltInScheme> builtInSchemes();

// Everything a scheme decides: the three skin colours, the editor's
// background and both fonts.
struct SchemeLook
{
    ColourValue c1 = 0;
    ColourValue c2 = 0;
    ColourValue c3 = 0;
    ColourValue editorColor = 0;
    FontSetting editorFont;
    FontSetting tabFont;

    friend bool operator==(const SchemeLook &, const SchemeLook &) = default;
};

// The face every built-in scheme names for both fonts. It is kept in
// Settings.ini as it is; the font machinery draws a small sans in its place
// where the system has no such face.
inline constexpr char SchemeFontName[] = "Small Fonts";
inline constexpr int SchemeEditorFontSize = 7;
inline constexpr int SchemeTabFontSize = 6;

// The look of a built-in scheme; nullopt for the separator and "Custom",
// which keep what the preview holds, and for an index out of the list.
std::optional<SchemeLook> schemeLook(int index);

// The entry a choice in the scheme list ends on: the separator cannot stay
// chosen and gives the scheme above it; an index out of range gives Sand.
int schemeChoice(int index);

// The list's entries in English, in order; entry 0 is "Sand (" + the given
// text for "Default" + ")".
QStringList schemeListEntries(const QString &defaultWord = QStringLiteral("Default"));

// The tab strip's font may not be larger than this many points: the strip
// has no room for more.
inline constexpr int MaxTabFontSize = 16;
