#include "core/editor/date_stamp.h"

namespace {

bool isFieldLetter(QChar c)
{
    return c.isLetter();
}

} // namespace

QString timeFormatWithoutSeconds(const QString &format)
{
    // Split into runs: a field (one letter repeated), quoted text, or other
    // characters (separators). Only unquoted "s" and "z" runs are seconds.
    struct Run
    {
        QString text;
        enum Kind
        {
            Field,
            Quoted,
            Separator
        } kind;
    };
    QList<Run> runs;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        Run::Kind kind = Run::Separator;
        if (c == QLatin1Char('\'')) {
            kind = Run::Quoted;
            while (end < format.size() && format.at(end) != QLatin1Char('\''))
                ++end;
            end = qMin(end + 1, format.size());
        } else if (isFieldLetter(c)) {
            kind = Run::Field;
            while (end < format.size() && format.at(end) == c)
                ++end;
        } else {
            while (
                end < format.size() && !isFieldLetter(format.at(end)) && format.at(end) != QLatin1Char('\''))
                ++end;
        }
        runs.append({ format.mid(i, end - i), kind });
        i = end;
    }
    const auto isSeconds = [](const Run &r) {
        return r.kind == Run::Field
            && (r.text.front() == QLatin1Char('s') || r.text.front() == QLatin1Char('z'));
    };
    for (qsizetype i = 0; i < runs.size();) {
        if (!isSeconds(runs.at(i))) {
            ++i;
            continue;
        }
        runs.removeAt(i);
        // The separator before the seconds goes with them ("HH:mm:ss"); at
        // the start of the format, the one after them ("ss:mm" is odd, but
        // must not leave ":mm").
        if (i > 0 && runs.at(i - 1).kind == Run::Separator) {
            runs.removeAt(i - 1);
            --i;
        } else if (i == 0 && i < runs.size() && runs.at(i).kind == Run::Separator) {
            runs.removeAt(i);
        }
    }
    QString out;
    for (const Run &r : runs)
        out += r.text;
    return out;
}

QString currentDateText(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.date(), QLocale::ShortFormat);
}

QString currentTimeText(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.time(), timeFormatWithoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString timeAndDateText(const QDateTime &now, const QLocale &locale)
{
    return currentTimeText(now, locale) + QLatin1Char(' ') + currentDateText(now, locale);
}
