#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// One reminder: a title and eight text values, in the order the list and
// Alarm.dat keep them. The date and the time of day are kept as "yyyy-MM-dd"
// and "HH:mm" whatever the user's locale, so that a change of the system's
// formats never stops a stored reminder from matching.
namespace ReminderColumn {
enum : int
{
    Type = 0, // the kind as shown: "Once", "Daily", "Weekly" (translated)
    Time = 1, // the schedule as shown: "16.12.26, 09:00", "Every day, 09:00"…
    Date = 2, // yyyy-MM-dd for a one-time reminder, else empty
    Day = 3, // "1" (Monday) … "7" (Sunday) for a weekly reminder, else empty
    ClockTime = 4, // HH:mm
    File = 5, // a file to open when it triggers, or empty
    Kind = 6, // "1" once, "2" daily, "3" weekly
    Text = 7, // the message
    Count = 8,
};
}

struct ReminderRow
{
    QString title;
    // Eight values, or none at all: a row without values is kept in the list
    // but never triggers.
    QStringList values;

    QString value(int column) const { return values.value(column); }
    bool operator==(const ReminderRow &) const = default;
};

enum class ReminderKind
{
    Once = 1,
    Daily = 2,
    Weekly = 3
};

// A reminder's schedule as the editor shows it.
struct ReminderFields
{
    QString title;
    ReminderKind kind = ReminderKind::Once;
    QDate date; // once only
    int weekday = 1; // weekly only: 1 Monday … 7 Sunday
    QTime time;
    QString file;
    QString text;
};

// The texts a row shows, in the user's language and formats; the window
// makes them, the row only keeps them.
struct ReminderDisplay
{
    QString typeCaption; // "Once", "Daily" or "Weekly" as translated
    QString dateShown; // the date in the user's short format (once)
    QString everyDay; // "Every day" (daily)
    QString weekdayName; // "Mondays"… (weekly)
    QString timeShown; // the time in the user's short format
};

// A title is usable when something is left after blanks and control
// characters are taken from both ends.
bool reminderTitleUsable(const QString &title);

QString reminderDateText(const QDate &date);
QString reminderTimeText(const QTime &time);
// Invalid when the text is not exactly of the stored form.
QDate parseReminderDate(const QString &text);
QTime parseReminderTime(const QString &text);

// The row the editor writes for the fields.
ReminderRow makeReminderRow(const ReminderFields &fields, const ReminderDisplay &display);

// The fields of a row, for editing; nothing when a value the schedule needs
// does not read (a kind outside 1–3, a day outside 1–7, a date or a time
// that does not parse), so the editor can say so instead of guessing.
std::optional<ReminderFields> reminderFields(const ReminderRow &row);

// Gives the first row titled oldName (exactly) the title newName; true when
// there was one.
bool retitleFirstReminder(QList<ReminderRow> &rows, const QString &oldName, const QString &newName);

// A snoozed reminder waiting to come back. Never stored.
struct SnoozeRecord
{
    QString title;
    QTime time; // the minute it comes back in, whatever the day
    QDateTime due; // the same minute with its date, for catching up
    QString file;
    int minutes = 0; // the snooze length
    QString text;
    bool operator==(const SnoozeRecord &) const = default;
};

// The snooze lengths the alerts offer, in minutes.
inline constexpr int SnoozeLengths[] = { 2, 5, 10, 20, 40, 60, 120 };

SnoozeRecord makeSnooze(
    const QString &title, const QString &file, const QString &text, const QDateTime &now, int minutes);
