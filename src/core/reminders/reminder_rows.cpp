/*
 * Converts reminders between their stored form, a title plus eight text columns, and the fields
 * the editor edits, and builds snooze records. makeReminderRow writes rows that reminderFields
 * reads back. Both depend on the date and time helpers, which write and accept only the fixed
 * "yyyy-MM-dd" and "HH:mm" texts. Any other spelling fails to parse, and the whole row is then
 * refused.
 */
#include "core/reminders/reminder_rows.h"

namespace {
const QString DateForm = QStringLiteral("yyyy-MM-dd");
const QString TimeForm = QStringLiteral("HH:mm");
} // namespace

bool reminderTitleUsable(const QString &title)
{
    for (const QChar c : title) {
        // Any character above space that is not a control character makes the title usable, so "\t
        // \n" gives false and " a" gives true.
        if (c.unicode() > 0x20 && c.category() != QChar::Other_Control)
            return true;
    }
    return false;
}

QString reminderDateText(const QDate &date)
{
    return date.toString(DateForm);
}

QString reminderTimeText(const QTime &time)
{
    return time.toString(TimeForm);
}

QDate parseReminderDate(const QString &text)
{
    // fromString accepts "2026-1-5" too; only the written form counts.
    const QDate d = QDate::fromString(text, DateForm);
    // The round trip rejects any text that does not write back identically, so "2026-1-5" becomes
    // "2026-01-05" and fails.
    return d.isValid() && reminderDateText(d) == text ? d : QDate();
}

QTime parseReminderTime(const QString &text)
{
    const QTime t = QTime::fromString(text, TimeForm);
    // The same round trip as for dates: only text equal to what reminderTimeText writes is
    // accepted.
    return t.isValid() && reminderTimeText(t) == text ? t : QTime();
}

ReminderRow makeReminderRow(const ReminderFields &f, const ReminderDisplay &d)
{
    const QString t = reminderTimeText(f.time);
    const QString sep = QStringLiteral(", ");
    QStringList v;
    switch (f.kind) {
    case ReminderKind::Once:
        // The columns run Type, Time, Date, Day, ClockTime. A one-time row fills Date and leaves
        // Day empty.
        v << d.typeCaption << d.dateShown + sep + d.timeShown << reminderDateText(f.date) << QString() << t;
        break;
    case ReminderKind::Daily:
        v << d.typeCaption << d.everyDay + sep + d.timeShown << QString() << QString() << t;
        break;
    case ReminderKind::Weekly:
        v << d.typeCaption << d.weekdayName + sep + d.timeShown << QString() << QString::number(f.weekday)
          << t;
        break;
    }
    // These complete the eight columns. Kind is written as the enum's number so that
    // reminderFields can read "1" to "3".
    v << f.file << QString::number(int(f.kind)) << f.text;
    return { f.title, v };
}

std::optional<ReminderFields> reminderFields(const ReminderRow &row)
{
    // A row without values, or with any other count, gives nothing.
    if (row.values.size() != ReminderColumn::Count)
        return std::nullopt;
    ReminderFields f;
    f.title = row.title;
    f.file = row.value(ReminderColumn::File);
    f.text = row.value(ReminderColumn::Text);
    const QString kind = row.value(ReminderColumn::Kind);
    if (kind == QLatin1String("1"))
        f.kind = ReminderKind::Once;
    else if (kind == QLatin1String("2"))
        f.kind = ReminderKind::Daily;
    else if (kind == QLatin1String("3"))
        f.kind = ReminderKind::Weekly;
    else
        return std::nullopt;
    f.time = parseReminderTime(row.value(ReminderColumn::ClockTime));
    if (!f.time.isValid())
        return std::nullopt;
    if (f.kind == ReminderKind::Once) {
        f.date = parseReminderDate(row.value(ReminderColumn::Date));
        if (!f.date.isValid())
            return std::nullopt;
    }
    if (f.kind == ReminderKind::Weekly) {
        bool ok = false;
        f.weekday = row.value(ReminderColumn::Day).toInt(&ok);
        // The comparison rejects texts that toInt accepts but that are not written that way, such
        // as "03".
        if (!ok || f.weekday < 1 || f.weekday > 7
            || row.value(ReminderColumn::Day) != QString::number(f.weekday))
            return std::nullopt;
    }
    return f;
}

bool retitleFirstReminder(QList<ReminderRow> &rows, const QString &oldName, const QString &newName)
{
    // Only the first exact match is renamed. Later rows with the same title keep it.
    for (ReminderRow &row : rows) {
        if (row.title == oldName) {
            row.title = newName;
            return true;
        }
    }
    return false;
}

SnoozeRecord makeSnooze(
    const QString &title, const QString &file, const QString &text, const QDateTime &now, int minutes)
{
    // The minute counts, not the seconds: a snooze of 5 at 10:00:40 comes back
    // in the minute 10:05.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    // The due time may fall on the next date: at 23:58 a snooze of 5 gives 00:03 of the following
    // day, and time keeps only 00:03.
    const QDateTime due = minute.addSecs(qint64(minutes) * 60);
    return { title, due.time(), due, file, minutes, text };
}
