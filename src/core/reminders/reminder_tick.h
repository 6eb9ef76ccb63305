#pragma once

#include "core/reminders/reminder_rows.h"

#include <QDateTime>
#include <QList>

// The scheduler's decision for one tick, apart from any timer: given the
// lists, the minute last checked and the time now, which reminders are due.

struct DueReminder
{
    QString title;
    QTime time; // the minute it was set for
    QString kind; // the row's Type text; empty for a snooze
    bool snoozed = false;
    bool missed = false; // its minute passed while no tick ran
    QString text;
    QString file;
    bool operator==(const DueReminder &) const = default;
};

struct TickOptions
{
    // AutoDeleteExpired: a one-time reminder leaves the list once it triggered.
    bool autoDelete = false;
    // CatchUpMissed: a minute that passed without a tick (sleep, the program
    // not running) is caught up, within the last day.
    bool catchUpMissed = false;
};

struct TickOutcome
{
    // False when this minute was already checked: nothing else happened.
    bool checked = false;
    QList<DueReminder> due;
    // Rows were deleted: the list must be saved.
    bool rowsDeleted = false;
};

// One tick. lastCheck is the minute last checked (invalid before the first
// tick of a run, or the minute stored at the last exit for catching up); it
// becomes now's minute when the tick checks. Due reminders come in list
// order, then the snoozes in theirs; a snooze that came back leaves the
// snooze list.
TickOutcome reminderTick(QList<ReminderRow> &rows, QList<SnoozeRecord> &snoozes, QDateTime &lastCheck,
    const QDateTime &now, const TickOptions &options);

// Milliseconds from now to the start of the next minute (at least 1), so a
// timer wakes once a minute, in its first second.
int msToNextMinute(const QDateTime &now);

// The time text of an alert: "09:00 (Once)", "09:00 (Snooze)", and for a
// caught-up reminder the word for missed after it: "09:00 (Daily, missed)".
// timeShown is the time in the user's format, the words translated.
QString alertTimeText(
    const DueReminder &due, const QString &timeShown, const QString &snoozeWord, const QString &missedWord);
