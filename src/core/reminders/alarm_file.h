#pragma once

#include "core/reminders/reminder_rows.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Alarm.dat: the reminder list as a small JSON document (docs/formats.md).

inline constexpr char AlarmFileName[] = "Alarm.dat";
inline constexpr int AlarmFileVersion = 1;
// Far above any real list; a larger file is not read into memory.
inline constexpr qint64 AlarmFileMaxBytes = 16 * 1024 * 1024;

struct AlarmFileContent
{
    QList<ReminderRow> rows;
    // The minute the scheduler last checked, stored at the exit for catching
    // up missed reminders; invalid when absent.
    QDateTime lastCheck;
};

struct AlarmFileRead
{
    enum Status
    {
        Missing, // no file: an empty list
        Read, // every row read
        Partly, // read, but some rows were dropped (droppedRows)
        Unreadable, // nothing could be read (reason says why)
    };
    Status status = Missing;
    AlarmFileContent content;
    int droppedRows = 0;
    QString reason;
};

// The document for the list.
QByteArray alarmFileBytes(const AlarmFileContent &content);
// Reads a document's bytes: a row whose value count is neither 8 nor 0, or
// whose title or values are not text, is dropped.
AlarmFileRead parseAlarmFile(const QByteArray &bytes);
AlarmFileRead readAlarmFile(const QString &path);

// The reminder list of a program folder on disk. A file that was not read
// whole is never written over: the first save moves it aside (Alarm.dat.bad,
// Alarm.dat.bad-2…) and writes the list beside it.
class AlarmStore
{
public:
    explicit AlarmStore(const QString &path = QString())
        : m_path(path)
    {
    }
    const QString &path() const { return m_path; }

    // Reads the file; what could be read is in the returned content. After
    // a read that was not whole, notice() says what happened, once.
    AlarmFileRead load();
    // Writes the content atomically, setting a damaged file aside first.
    // False with *error set when the file could not be written or set
    // aside; the file on disk is then as it was.
    bool save(const AlarmFileContent &content, QString *error = nullptr);

    // The message for the user about a damaged file, or empty; taking it
    // clears it, so it is said once.
    QString takeNotice();
    // Where the damaged file was moved, once it was.
    const QString &setAsidePath() const { return m_setAside; }

private:
    QString m_path;
    bool m_mustSetAside = false;
    QString m_notice;
    bool m_noticeGiven = false;
    QString m_setAside;
};
