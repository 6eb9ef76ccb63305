#pragma once

#include "core/reminders/alarm_file.h"
#include "core/reminders/reminder_tick.h"

// The reminder list and the snooze list of a run, with Alarm.dat behind
// them. Nothing is read before it is needed: the first tick or the first
// look at the list loads the file.
class ReminderBook
{
public:
    explicit ReminderBook(const QString &alarmFilePath);
    const QString &path() const { return m_store.path(); }

    // Reads Alarm.dat the first time only.
    void ensureLoaded();
    bool loaded() const { return m_loaded; }

    QList<ReminderRow> &rows();
    QList<SnoozeRecord> &snoozes() { return m_snoozes; }

    // Writes the list (atomically); false with *error when it could not be
    // written, the list in memory is then kept as it is (see unsaved).
    bool save(QString *error = nullptr);
    // The last save failed: the list in memory is not on disk.
    bool unsaved() const { return m_unsaved; }
    // Reads the list again from Alarm.dat when the file exists (the list
    // window's Cancel brings deleted rows back this way).
    void reload();
    // A message about a damaged Alarm.dat, given once per run.
    QString takeNotice() { return m_store.takeNotice(); }

    // One tick of the scheduler at `now` (the wall clock) and steadyMs (the
    // steady clock, see AwakeWatch); one-time rows deleted by it are saved at
    // once (a failed save is in *saveError).
    TickOutcome tick(
        const QDateTime &now, qint64 steadyMs, const TickOptions &options, QString *saveError = nullptr);
    // The program is awake now (the user changes the list, the computer
    // resumed). True when the computer slept since the last tick: a tick
    // must settle that before the list changes, so that a reminder made now
    // for a minute of the sleep is not taken for one the sleep missed.
    bool look(const QDateTime &now, qint64 steadyMs) { return m_watch.look(now, steadyMs); }
    // Whether a timer is needed: a row that can still trigger, or a snooze.
    bool hasWork(const QDate &today) const;

    // The first row titled oldName gets newName, and the list is saved.
    bool retitle(const QString &oldName, const QString &newName, QString *error = nullptr);

    // Stores the last minute seen at `now`, so the next run can catch up
    // what it missed; only when there are reminders to catch up.
    bool saveLastCheck(const QDateTime &now, qint64 steadyMs, QString *error = nullptr);
    // The end of the run: the last minute seen when catching up (see
    // saveLastCheck), and a list that a save during the run could not write
    // (a full disk) whether or not it goes with it.
    bool saveAtExit(const QDateTime &now, qint64 steadyMs, bool catchUp, QString *error = nullptr);
    const QDateTime &lastCheck() const { return m_lastCheck; }
    // Starts a run from the minute stored at the last exit (catching up).
    void resumeFromStoredCheck() { m_lastCheck = m_storedCheck; }

private:
    bool write(const AlarmFileContent &content, QString *error);

    AlarmStore m_store;
    bool m_loaded = false;
    bool m_unsaved = false;
    QList<ReminderRow> m_rows;
    QList<SnoozeRecord> m_snoozes;
    QDateTime m_lastCheck;
    QDateTime m_storedCheck;
    AwakeWatch m_watch;
    // What fired in this run, so that a clock set back brings none of it again.
    QList<FiredReminder> m_fired;
};
