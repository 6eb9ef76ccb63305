#pragma once

#include "core/settings/colour_text.h"
#include "core/settings/settings_keys.h"

#include <QColor>
#include <QFont>

// Colour values and font settings as the files hold them, turned into what Qt
// draws with. System colours follow the application's palette.
QColor toQColor(ColourValue colour);
ColourValue fromQColor(const QColor &colour);

// The font of a font section: face and size from the setting, styles added to
// those of base (a style missing from the file is never taken away).
QFont toQFont(const FontSetting &setting, const QFont &base);
FontSetting fromQFont(const QFont &font, ColourValue colour);
