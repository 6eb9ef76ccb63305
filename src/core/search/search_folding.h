#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The form text takes for a search that ignores case and accents: each
// character case-folded and stripped of its accents (é, É, e and E all become
// e; ø, ł, đ, ı their plain letters), combining accents dropped. Characters
// outside the Basic Multilingual Plane are kept as they are.
//
// Folding keeps one character for one, except that a combining accent (text
// typed in decomposed form, "e" + U+0301) is dropped: then *origin (when
// given) gets, for each folded character and one past the end, the index of
// the character it came from; it is left empty when no character was dropped,
// so that the common case costs no map.
QString foldForSearch(QStringView text, QList<qsizetype> *origin = nullptr);
