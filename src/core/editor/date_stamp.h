#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The texts the editor's Insert menu puts into a note, in the locale's short
// formats (the system locale in the program, a fixed one in tests).
QString currentDateText(const QDateTime &now, const QLocale &locale);
QString currentTimeText(const QDateTime &now, const QLocale &locale);
// "Both": the time, one blank, then the date.
QString timeAndDateText(const QDateTime &now, const QLocale &locale);
