#pragma once

#include <QString>

// Every text the user sees passes through here so that a language file can
// replace it; without one the text stands as it is.
QString TranslateStr(const QString &text);
