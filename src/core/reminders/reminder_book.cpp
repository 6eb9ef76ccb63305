#include "core/reminders/reminder_book.h"

#include <QFileInfo>

ReminderBook::ReminderBook(const QString &alarmFilePath)
    : m_store(alarmFilePath)
{
}

void ReminderBook::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const AlarmFileRead r = m_store.load();
    m_rows = r.content.rows;
    m_storedCheck = r.content.lastCheck;
}

QList<ReminderRow> &ReminderBook::rows()
{
    ensureLoaded();
    return m_rows;
}

bool ReminderBook::save(QString *error)
{
    ensureLoaded();
    // The minute checked goes to the file only at the exit: a value written
    // earlier would be stale after a crash, and catching up from it would
    // raise again what this run raised already.
    return write({ m_rows, QDateTime() }, error);
}

bool ReminderBook::write(const AlarmFileContent &content, QString *error)
{
    m_unsaved = !m_store.save(content, error);
    return !m_unsaved;
}

void ReminderBook::reload()
{
    if (!QFileInfo::exists(m_store.path()))
        return;
    const AlarmFileRead r = m_store.load();
    m_rows = r.content.rows;
    m_loaded = true;
    m_unsaved = false;
}

TickOutcome ReminderBook::tick(
    const QDateTime &now, qint64 steadyMs, const TickOptions &options, QString *saveError)
{
    ensureLoaded();
    m_watch.look(now, steadyMs);
    // Only the minutes not lived through are caught up; a timer that stood
    // still for want of work does not make its minutes missed.
    QDateTime seen = m_watch.lastSeen(m_lastCheck, now);
    TickOutcome out = reminderTick(m_rows, m_snoozes, seen, now, options, m_watch.awakeSince(), &m_fired);
    if (out.checked) {
        m_lastCheck = seen;
        m_watch.settled();
    }
    if (out.rowsDeleted)
        save(saveError);
    return out;
}

bool ReminderBook::hasWork(const QDate &today) const
{
    if (!m_snoozes.isEmpty())
        return true;
    for (const ReminderRow &r : m_rows) {
        const std::optional<ReminderFields> f = reminderFields(r);
        // A one-time reminder of an earlier day can no longer come (a day
        // back is still caught up).
        if (f && (f->kind != ReminderKind::Once || f->date >= today.addDays(-1)))
            return true;
    }
    return false;
}

bool ReminderBook::retitle(const QString &oldName, const QString &newName, QString *error)
{
    ensureLoaded();
    if (!retitleFirstReminder(m_rows, oldName, newName))
        return true;
    return save(error);
}

bool ReminderBook::saveLastCheck(const QDateTime &now, qint64 steadyMs, QString *error)
{
    if (!m_loaded)
        return true;
    m_watch.look(now, steadyMs);
    const QDateTime seen = m_watch.lastSeen(m_lastCheck, now);
    if (!seen.isValid() || !hasWork(seen.date()))
        return true;
    return write({ m_rows, seen }, error);
}

bool ReminderBook::saveAtExit(const QDateTime &now, qint64 steadyMs, bool catchUp, QString *error)
{
    if (catchUp && !saveLastCheck(now, steadyMs, error))
        return false;
    return !m_unsaved || save(error);
}
