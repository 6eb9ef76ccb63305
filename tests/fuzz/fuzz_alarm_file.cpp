// Alarm.dat: any bytes are read or refused, never half trusted; what is read
// is written back and reads the same; a tick over what was read never raises
// a row whose values do not read, and runs over any minute.
#include "fuzz_check.h"

#include "core/reminders/alarm_file.h"
#include "core/reminders/reminder_rows.h"
#include "core/reminders/reminder_tick.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const AlarmFileRead read = parseAlarmFile(bytes);
    if (read.status == AlarmFileRead::Unreadable) {
        FUZZ_CHECK(read.content.rows.isEmpty());
        FUZZ_CHECK(!read.reason.isEmpty());
        return 0;
    }
    for (const ReminderRow &row : read.content.rows)
        FUZZ_CHECK(row.values.isEmpty() || row.values.size() == 8);

    // The round trip: written and read again, the same rows.
    const AlarmFileRead again = parseAlarmFile(alarmFileBytes(read.content));
    FUZZ_CHECK(again.status == AlarmFileRead::Read);
    FUZZ_CHECK(again.content.rows == read.content.rows);

    // A tick at a minute steered by the input: only rows that read can be due.
    QList<ReminderRow> rows = read.content.rows;
    QList<SnoozeRecord> snoozes;
    QDateTime last;
    const QDateTime now(QDate(2026, 1, 1).addDays(size % 400), QTime(int(size % 24), int(size % 60)));
    const TickOutcome outcome = reminderTick(rows, snoozes, last, now, { true, true });
    FUZZ_CHECK(outcome.checked);
    for (const DueReminder &due : outcome.due) {
        bool readable = false;
        for (const ReminderRow &row : read.content.rows)
            if (row.title == due.title && reminderFields(row))
                readable = true;
        FUZZ_CHECK(readable);
        FUZZ_CHECK(due.time == QTime(now.time().hour(), now.time().minute()));
    }
    FUZZ_CHECK(rows.size() <= read.content.rows.size());
    return 0;
}
