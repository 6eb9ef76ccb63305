#include "core/editor/date_stamp.h"

QString currentDateText(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.date(), QLocale::ShortFormat);
}

QString currentTimeText(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.time(), QLocale::ShortFormat);
}

QString timeAndDateText(const QDateTime &now, const QLocale &locale)
{
    return currentTimeText(now, locale) + QLatin1Char(' ') + currentDateText(now, locale);
}
