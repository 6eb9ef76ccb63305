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

// A reminder that fired, and the minute it fired for (its day and time).
// The wall clock may be set back over that minute; the reminder does not
// fire for it a second time.
struct FiredReminder
{
    ReminderRow row;
    QDateTime minute;
    bool operator==(const FiredReminder &) const = default;
};

struct TickOutcome
{
    // False when this minute was already checked: nothing else happened.
    bool checked = false;
    QList<DueReminder> due;
    // Rows were deleted: the list must be saved.
    bool rowsDeleted = false;
};

// One tick. lastCheck is the last minute seen (invalid before the first
// tick of a run, or the minute stored at the last exit for catching up); it
// becomes now's minute when the tick checks. Due reminders come in list
// order, then the snoozes in theirs; a snooze that came back leaves the
// snooze list.
// awakeSince, when valid, is the earliest moment the computer can have woken
// from a sleep since lastCheck: the minutes from its minute up to now were
// (or may have been) lived awake, but the timer meant to wake in them ran on
// a clock that stood still while the computer slept. Their reminders come now
// as due, not missed; the minutes before it were slept through (caught up or
// not, as for a run that ended).
// fired, when given, is what fired within the last day (see FiredReminder):
// a row found there for the minute it is due again is passed over, and what
// fires now is added; records older than a day before now are dropped.
TickOutcome reminderTick(QList<ReminderRow> &rows, QList<SnoozeRecord> &snoozes, QDateTime &lastCheck,
    const QDateTime &now, const TickOptions &options, const QDateTime &awakeSince = QDateTime(),
    QList<FiredReminder> *fired = nullptr);

// Which minutes of the wall clock the running program lived through. The
// steady clock stands still while the computer sleeps and the wall clock
// does not, so a lead of the wall clock over the steady one between two
// looks is time asleep (or a clock put forward): its minutes went unseen.
// Any other minute of a run was seen, whether or not a timer ticked in it;
// a reminder made later for such a minute was made for the past and never
// comes. A run's first look counts as waking up: what passed before it
// (since the minute stored at the last exit) went unseen too.
class AwakeWatch
{
public:
    // A gap smaller than this is the two clocks' own drift.
    static constexpr qint64 SleepSlackMs = 5000;

    // The program is awake at this moment of the wall and steady clocks.
    // True when an unseen stretch is waiting to be settled by a tick.
    bool look(const QDateTime &wall, qint64 steadyMs);
    // For the tick at `wall` (after a look): the last minute seen, given the
    // minute last checked, and the earliest moment of waking (see
    // reminderTick; invalid when no sleep is to be settled). The tick then
    // settles the stretch.
    QDateTime lastSeen(const QDateTime &lastCheck, const QDateTime &wall) const;
    QDateTime awakeSince() const { return m_pending ? m_awakeSince : QDateTime(); }
    void settled() { m_pending = false; }

private:
    QDateTime m_markWall; // the last look
    qint64 m_markSteady = 0;
    bool m_pending = false;
    QDateTime m_seenUntil; // the last look before the unseen stretch; invalid: the last exit
    QDateTime m_awakeSince;
};

// Milliseconds from now to the start of the next minute (at least 1), so a
// timer wakes once a minute, in its first second.
int msToNextMinute(const QDateTime &now);

// The time text of an alert: "09:00 (Once)", "09:00 (Snooze)", and for a
// caught-up reminder the word for missed after it: "09:00 (Daily, missed)".
// timeShown is the time in the user's format, the words translated.
QString alertTimeText(
    const DueReminder &due, const QString &timeShown, const QString &snoozeWord, const QString &missedWord);
