#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The texts the editor's Insert menu puts into a note, in the locale's short
// formats (the system locale in the program, a fixed one in tests). Times
// are to the minute, as a note is stamped by hand: a locale whose short time
// format shows seconds is shown without them.
QString currentDateText(const QDateTime &now, const QLocale &locale);
QString currentTimeText(const QDateTime &now, const QLocale &locale);
// "Both": the time, one blank, then the date.
QString timeAndDateText(const QDateTime &now, const QLocale &locale);

// A QLocale time format without its seconds field (and fractions of a
// second), together with the separator that led into it; quoted text stays.
QString timeFormatWithoutSeconds(const QString &format);
