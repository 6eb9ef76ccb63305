#include "core/reminders/reminder_tick.h"

namespace {

QDateTime minuteOf(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

bool sameMinute(const QTime &a, const QTime &b)
{
    return a.hour() == b.hour() && a.minute() == b.minute();
}

// The minutes that passed without a check: after `from` and before `to`.
struct MissedWindow
{
    QDateTime from;
    QDateTime to;
    bool contains(const QDateTime &t) const { return from.isValid() && t > from && t < to; }
};

bool dueOn(const ReminderFields &f, const QDate &day)
{
    switch (f.kind) {
    case ReminderKind::Once:
        return f.date == day;
    case ReminderKind::Daily:
        return true;
    case ReminderKind::Weekly:
        return day.dayOfWeek() == f.weekday;
    }
    return false;
}

// A reminder occurs at most once a day and the window spans at most a day,
// so today and yesterday are the only days to look at. The minute it was due
// in the window, or an invalid one.
QDateTime missedIn(const ReminderFields &f, const MissedWindow &w)
{
    if (!w.from.isValid())
        return QDateTime();
    const QDate today = w.to.date();
    for (const QDate &day : { today, today.addDays(-1) }) {
        const QDateTime due(day, f.time);
        if (dueOn(f, day) && w.contains(due))
            return due;
    }
    return QDateTime();
}

} // namespace

TickOutcome reminderTick(QList<ReminderRow> &rows, QList<SnoozeRecord> &snoozes, QDateTime &lastCheck,
    const QDateTime &now, const TickOptions &options, const QDateTime &awakeSince,
    QList<FiredReminder> *fired)
{
    TickOutcome out;
    const QDateTime minute = minuteOf(now);
    // Compared with the date too: a minute of another day is a new minute.
    if (lastCheck.isValid() && minuteOf(lastCheck) == minute)
        return out;
    // The minutes lived awake before this one, which no tick checked: from
    // the first after the last one seen (within a day), up to now.
    MissedWindow late;
    QDateTime woke = awakeSince.isValid() ? minuteOf(awakeSince) : minute;
    if (lastCheck.isValid() && minuteOf(lastCheck) < minute)
        woke = std::max(woke, minuteOf(lastCheck).addSecs(60));
    else
        woke = minute;
    woke = std::max(woke, minute.addDays(-1).addSecs(60));
    if (woke < minute) {
        // contains() leaves `from` out.
        late.from = woke.addSecs(-60);
        late.to = minute;
    }
    MissedWindow window;
    if (options.catchUpMissed && lastCheck.isValid() && minuteOf(lastCheck) < minute) {
        window.from = std::max(minuteOf(lastCheck), minute.addDays(-1));
        window.to = late.from.isValid() ? late.from.addSecs(60) : minute;
    }
    lastCheck = minute;
    out.checked = true;
    if (fired)
        fired->removeIf([&](const FiredReminder &r) { return r.minute < minute.addDays(-1); });

    // The count is read again at every step: a deleted row's place is
    // examined again, since it now holds the next row.
    for (qsizetype i = 0; i < rows.size();) {
        const ReminderRow &row = rows.at(i);
        const std::optional<ReminderFields> f = reminderFields(row);
        if (!f) {
            ++i;
            continue;
        }
        QDateTime dueMinute;
        if (sameMinute(f->time, minute.time()) && dueOn(*f, minute.date()))
            dueMinute = minute;
        else
            dueMinute = missedIn(*f, late);
        const bool missed = !dueMinute.isValid();
        if (missed)
            dueMinute = missedIn(*f, window);
        if (!dueMinute.isValid() || (fired && fired->contains(FiredReminder { row, dueMinute }))) {
            ++i;
            continue;
        }
        if (fired)
            fired->append({ row, dueMinute });
        out.due.append(
            { row.title, f->time, row.value(ReminderColumn::Type), false, missed, f->text, f->file });
        if (options.autoDelete && f->kind == ReminderKind::Once) {
            rows.removeAt(i);
            out.rowsDeleted = true;
        } else {
            ++i;
        }
    }

    for (qsizetype i = 0; i < snoozes.size();) {
        const SnoozeRecord &s = snoozes.at(i);
        const bool now = sameMinute(s.time, minute.time()) || late.contains(s.due);
        const bool missed = !now && window.contains(s.due);
        if (!now && !missed) {
            ++i;
            continue;
        }
        out.due.append({ s.title, s.time, QString(), true, missed, s.text, s.file });
        snoozes.removeAt(i);
    }
    return out;
}

bool AwakeWatch::look(const QDateTime &wall, qint64 steadyMs)
{
    if (!m_markWall.isValid()) {
        // The run starts: what came before is the last exit's to tell.
        m_pending = true;
        m_seenUntil = QDateTime();
        m_awakeSince = wall;
    } else {
        const qint64 steady = steadyMs - m_markSteady;
        if (m_markWall.msecsTo(wall) - steady > SleepSlackMs) {
            // The last look was the last moment seen before the sleep; the
            // computer woke no earlier than the steady time lived since.
            if (!m_pending)
                m_seenUntil = m_markWall;
            m_pending = true;
            m_awakeSince = wall.addMSecs(-steady);
        }
    }
    m_markWall = wall;
    m_markSteady = steadyMs;
    return m_pending;
}

QDateTime AwakeWatch::lastSeen(const QDateTime &lastCheck, const QDateTime &wall) const
{
    if (!m_pending) {
        // Awake all along: every minute before this one was seen.
        const QDateTime before = minuteOf(wall).addSecs(-60);
        return lastCheck.isValid() && lastCheck > before ? lastCheck : before;
    }
    if (!m_seenUntil.isValid())
        return lastCheck;
    const QDateTime seen = minuteOf(m_seenUntil);
    return lastCheck.isValid() && lastCheck > seen ? lastCheck : seen;
}

int msToNextMinute(const QDateTime &now)
{
    const QTime t = now.time();
    const int intoMinute = t.second() * 1000 + t.msec();
    return std::max(1, 60000 - intoMinute);
}

QString alertTimeText(
    const DueReminder &due, const QString &timeShown, const QString &snoozeWord, const QString &missedWord)
{
    QString kind = due.snoozed ? snoozeWord : due.kind;
    if (due.missed)
        kind += QStringLiteral(", ") + missedWord;
    return timeShown + QStringLiteral(" (") + kind + QLatin1Char(')');
}
