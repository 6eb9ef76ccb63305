// Reminders: the rows, the scheduler's tick, snoozes, Alarm.dat and a
// damaged file.
#include "core/reminders/alarm_file.h"
#include "core/reminders/reminder_book.h"
#include "core/reminders/reminder_rows.h"
#include "core/reminders/reminder_tick.h"
#include "core/time/clock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

namespace {

// 2026-12-16 is a Wednesday (ISO day 3).
const QDate Wed(2026, 12, 16);

// Builds a local date-time from a date and an "HH:mm:ss" text, e.g. at(Wed, "09:00:05") is 16 Dec
// 2026 at 09:00:05; every literal below keeps two-digit fields so the format matches.
QDateTime at(const QDate &d, const char *hhmmss)
{
    return QDateTime(d, QTime::fromString(QString::fromLatin1(hhmmss), QStringLiteral("HH:mm:ss")));
}

// A row as the editor writes it; "title kind date day time", kind 1/2/3.
ReminderRow row(
    const QString &title, const QString &kind, const QString &date, const QString &day, const QString &time)
{
    // Kind code "1" gets the label Once, "2" Daily and any other code Weekly. The code itself goes
    // separately into values[6], so a row with code "0" or "4" carries the label Weekly but keeps
    // its bad code.
    const QString type = kind == "1" ? "Once" : kind == "2" ? "Daily" : "Weekly";
    // The eight values in order: label, shown text, ISO date, weekday, "HH:mm" time, file (empty
    // here), kind code, message; the message is the title plus " text".
    return { title, { type, "shown", date, day, time, "", kind, title + " text" } };
}

// "title" or "title*" (snoozed) or "title!" (missed), in the order due.
QStringList dueNames(const TickOutcome &out)
{
    // Snoozed adds "*" before missed adds "!", so a snooze caught up late reads "a*!"; the order
    // is that of out.due.
    QStringList names;
    for (const DueReminder &d : out.due)
        names << d.title + (d.snoozed ? "*" : "") + (d.missed ? "!" : "");
    return names;
}

// Reduces rows to their titles in list order, so a test can compare which rows are left and in
// what order.
QStringList titles(const QList<ReminderRow> &rows)
{
    QStringList t;
    for (const ReminderRow &r : rows)
        t << r.title;
    return t;
}

} // namespace

// Each private slot is one test; a slot named with _data fills a table with QTest::newRow, and the
// slot of the same name without it runs once per row, reading the columns with QFETCH.
class TestReminders : public QObject
{
    Q_OBJECT

private slots:
    // ---- the tick --------------------------------------------------------

    void tick_data()
    {
        // lastCheck is the minute checked last, or invalid before the first tick of a run; due
        // holds dueNames() of the outcome and left the titles still in the list afterwards.
        QTest::addColumn<QList<ReminderRow>>("rows");
        QTest::addColumn<QDateTime>("lastCheck");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("autoDelete");
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<QStringList>("due");
        QTest::addColumn<QStringList>("left");

        // An invalid date-time stands for the first tick of a run, with no earlier minute to
        // compare to.
        const QDateTime none;
        const QList<ReminderRow> daily { row("d", "2", "", "", "09:00") };
        QTest::newRow("daily in its minute") << daily << none << at(Wed, "09:00:05") << false << false
                                             << QStringList { "d" } << QStringList { "d" };
        // 08:59:55 lies in the previous minute and 09:00:59 is still inside 09:00, so the row
        // fires even 59 s late.
        QTest::newRow("daily late in its minute")
            << daily << at(Wed, "08:59:55") << at(Wed, "09:00:59") << false << false << QStringList { "d" }
            << QStringList { "d" };
        // 09:00:01 and 09:00:11 share a minute, so this tick checks nothing; tick() then also
        // expects checked to be false and lastCheck unchanged.
        QTest::newRow("minute already checked") << daily << at(Wed, "09:00:01") << at(Wed, "09:00:11")
                                                << false << false << QStringList {} << QStringList { "d" };
        // The same hour and minute on an earlier date is a different minute, so the row fires
        // again.
        QTest::newRow("same minute a day later is new")
            << daily << at(Wed.addDays(-1), "09:00:01") << at(Wed, "09:00:11") << false << false
            << QStringList { "d" } << QStringList { "d" };
        // Between 08:58 and 09:01 the 09:00 minute went by unchecked; without catch-up it is not
        // shown at all and the row stays.
        QTest::newRow("a minute later: missed, not caught up")
            << daily << at(Wed, "08:58:00") << at(Wed, "09:01:00") << false << false << QStringList {}
            << QStringList { "d" };

        // A one-time row fires only on its own date; rows dated yesterday and tomorrow stay
        // untouched.
        const QList<ReminderRow> once { row("today", "1", "2026-12-16", "", "09:00"),
            row("yesterday", "1", "2026-12-15", "", "09:00"),
            row("tomorrow", "1", "2026-12-17", "", "09:00") };
        QTest::newRow("once: today's only")
            << once << none << at(Wed, "09:00:00") << false << false << QStringList { "today" }
            << QStringList { "today", "yesterday", "tomorrow" };
        // a and b sit next to each other and are both deleted, so deleting a must not skip b as it
        // moves into a's place. c is daily and stays; e is due at 10:00 and stays.
        QTest::newRow("once: auto-delete, the next row is examined")
            << QList<ReminderRow> { row("a", "1", "2026-12-16", "", "09:00"),
                   row("b", "1", "2026-12-16", "", "09:00"), row("c", "2", "", "", "09:00"),
                   row("e", "1", "2026-12-16", "", "10:00") }
            << none << at(Wed, "09:00:00") << true << false << QStringList { "a", "b", "c" }
            << QStringList { "c", "e" };
        // With auto-delete on, only one-time rows are removed; daily and weekly rows stay after
        // firing.
        QTest::newRow("daily and weekly never auto-deleted")
            << QList<ReminderRow> { row("d", "2", "", "", "09:00"), row("w", "3", "", "3", "09:00") } << none
            << at(Wed, "09:00:00") << true << false << QStringList { "d", "w" } << QStringList { "d", "w" };

        // Weekdays are ISO numbers, 1 Monday to 7 Sunday. With Wednesday the 16th, the 20th is a
        // Sunday and the 21st a Monday.
        const QList<ReminderRow> weekly { row("mon", "3", "", "1", "09:00"),
            row("wed", "3", "", "3", "09:00"), row("sun", "3", "", "7", "09:00") };
        QTest::newRow("weekly on Wednesday") << weekly << none << at(Wed, "09:00:00") << false << false
                                             << QStringList { "wed" } << titles(weekly);
        QTest::newRow("weekly day 7 on Sunday") << weekly << none << at(QDate(2026, 12, 20), "09:00:00")
                                                << false << false << QStringList { "sun" } << titles(weekly);
        QTest::newRow("weekly day 1 on Monday") << weekly << none << at(QDate(2026, 12, 21), "09:00:00")
                                                << false << false << QStringList { "mon" } << titles(weekly);

        // Each bad row breaks one rule: no values, a kind outside 1 to 3, a weekday outside 1 to 7
        // or blank, a date not in ISO form, or a time that is not plain "HH:mm". Only "good"
        // fires, and with auto-delete on none of the bad rows is removed.
        const QList<ReminderRow> bad { { "no values", {} }, row("kind 0", "0", "", "", "09:00"),
            row("kind 4", "4", "", "", "09:00"), row("day 0", "3", "", "0", "09:00"),
            row("day 8", "3", "", "8", "09:00"), row("day blank", "3", "", "", "09:00"),
            row("date locale", "1", "16.12.26", "", "09:00"), row("time 12h", "2", "", "", "9:00 AM"),
            row("time seconds", "2", "", "", "09:00:00"), row("time blank", "2", "", "", ""),
            row("good", "2", "", "", "09:00") };
        QTest::newRow("bad rows never trigger and stay")
            << bad << none << at(Wed, "09:00:00") << true << false << QStringList { "good" } << titles(bad);

        // Catching up: the computer slept from 08:30 to 10:15.
        const QList<ReminderRow> slept { row("d9", "2", "", "", "09:00"),
            row("o9", "1", "2026-12-16", "", "09:00"), row("w-wed", "3", "", "3", "09:30"),
            row("w-thu", "3", "", "4", "09:30"), row("d8", "2", "", "", "08:00"),
            row("d1015", "2", "", "", "10:15"), row("o-yest", "1", "2026-12-15", "", "09:00") };
        // The tick jumps from 08:30 to 10:15:02; without catch-up only the row whose minute is
        // now, 10:15, fires.
        QTest::newRow("slept, not caught up") << slept << at(Wed, "08:30:00") << at(Wed, "10:15:02") << false
                                              << false << QStringList { "d1015" } << titles(slept);
        // With catch-up, the rows whose minute lay in the gap fire once each, marked missed, in
        // list order: d9, o9 and w-wed (Wednesday 09:30). d8 lay before the gap, w-thu is for
        // Thursday and o-yest is dated Tuesday. Auto-delete then removes o9, the only one-time row
        // that fired.
        QTest::newRow("slept, caught up once each")
            << slept << at(Wed, "08:30:00") << at(Wed, "10:15:02") << true << true
            << QStringList { "d9!", "o9!", "w-wed!", "d1015" }
            << QStringList { "d9", "w-wed", "w-thu", "d8", "d1015", "o-yest" };
        // From Tuesday 22:00 to Wednesday 07:00, the 23:00 minute on Tuesday is caught up for the
        // daily row and for the row dated Tuesday; o-old is dated Monday and stays silent.
        QTest::newRow("caught up over midnight, within a day")
            << QList<ReminderRow> { row("d23", "2", "", "", "23:00"),
                   row("o-yest", "1", "2026-12-15", "", "23:00"),
                   row("o-old", "1", "2026-12-14", "", "23:00") }
            << at(Wed.addDays(-1), "22:00:00") << at(Wed, "07:00:00") << false << true
            << QStringList { "d23!", "o-yest!" } << QStringList { "d23", "o-yest", "o-old" };
        // From 9 Dec at noon to 16 Dec at 08:00, catch-up reaches back only about a day: d's
        // minute on Tuesday 09:00 comes once, while o-old, dated 10 Dec, does not come.
        QTest::newRow("off for days: only the last day")
            << QList<ReminderRow> { row("o-old", "1", "2026-12-10", "", "09:00"),
                   row("d", "2", "", "", "09:00") }
            << at(QDate(2026, 12, 9), "12:00:00") << at(Wed, "08:00:00") << false << true
            << QStringList { "d!" } << QStringList { "o-old", "d" };
        // Without a previous minute there is no gap, so even with catch-up on, the 09:00 row is
        // not shown at 10:00.
        QTest::newRow("first tick of a run catches nothing up")
            << daily << none << at(Wed, "10:00:00") << false << true << QStringList {} << QStringList { "d" };
        // lastCheck after now means the clock went back; the span is treated as empty, not as a
        // gap to catch up.
        QTest::newRow("clock set back catches nothing up")
            << daily << at(Wed, "11:00:00") << at(Wed, "08:00:00") << false << true << QStringList {}
            << QStringList { "d" };
    }
    // Runs reminderTick on one table row and checks the alerts, the rows left, whether the minute
    // was checked, whether rows were deleted and the new lastCheck.
    void tick()
    {
        QFETCH(QList<ReminderRow>, rows);
        QFETCH(QDateTime, lastCheck);
        QFETCH(QDateTime, now);
        QFETCH(bool, autoDelete);
        QFETCH(bool, catchUp);
        QFETCH(QStringList, due);
        QFETCH(QStringList, left);

        QList<SnoozeRecord> snoozes;
        const int before = rows.size();
        // reminderTick takes lastCheck by reference and moves it, so the old value is copied first
        // for the comparison at the end.
        const QDateTime lastBefore = lastCheck;
        // Computed before the tick, from the old lastCheck: same date, hour and minute as now
        // means the minute was already checked.
        const bool sameMinute = lastCheck.isValid() && lastCheck.date() == now.date()
            && lastCheck.time().hour() == now.time().hour()
            && lastCheck.time().minute() == now.time().minute();
        const TickOutcome out = reminderTick(rows, snoozes, lastCheck, now, { autoDelete, catchUp });
        QCOMPARE(dueNames(out), due);
        QCOMPARE(titles(rows), left);
        // checked is false exactly when the minute was already checked.
        QCOMPARE(out.checked, !sameMinute);
        // rowsDeleted must be true exactly when the list got shorter.
        QCOMPARE(out.rowsDeleted, rows.size() != before);
        // A new minute sets lastCheck to now with seconds and milliseconds dropped, e.g. 09:00:59
        // becomes 09:00:00; a minute already checked leaves it as it was.
        QCOMPARE(lastCheck,
            sameMinute ? lastBefore : QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    }

    // What an alert carries: the row's kind, message and file.
    void dueCarriesTheRow()
    {
        // All eight values are filled, so each can be traced into the alert: values[0] becomes
        // kind, values[4] time, values[5] file and values[7] text.
        QList<ReminderRow> rows { { "t",
            { "Weekly", "Wednesdays, 09:00", "", "3", "09:00", "/tmp/x.txt", "3", "line 1\nline 2" } } };
        QList<SnoozeRecord> snoozes;
        QDateTime last;
        // Empty braces give the default options; the invalid lastCheck makes this the first tick,
        // and 09:00:10 falls inside the row's minute.
        const TickOutcome out = reminderTick(rows, snoozes, last, at(Wed, "09:00:10"), {});
        QCOMPARE(out.due.size(), 1);
        const DueReminder d = out.due.first();
        QCOMPARE(d.kind, QString("Weekly"));
        QCOMPARE(d.time, QTime(9, 0));
        QCOMPARE(d.text, QString("line 1\nline 2"));
        QCOMPARE(d.file, QString("/tmp/x.txt"));
        // The alert's time line is the given time text followed by the kind in parentheses.
        QCOMPARE(alertTimeText(d, "09:00", "Snooze", "missed"), QString("09:00 (Weekly)"));
        DueReminder s = d;
        s.snoozed = true;
        s.missed = true;
        // For a snooze that is also missed, the snooze word and the missed word replace the kind,
        // joined by ", "; the time text is used as passed, here in 12-hour form.
        QCOMPARE(alertTimeText(s, "9:00 AM", "Snooze", "missed"), QString("9:00 AM (Snooze, missed)"));
    }

    // ---- snoozes -----------------------------------------------------------

    void snoozeMinute_data()
    {
        // A snooze is due at now plus the minutes, with seconds dropped: 10:00:40 plus 5 is
        // 10:05:40, giving 10:05:00. 23:59:59 plus 40 is 00:39:59 the next day, giving 00:39:00,
        // so seconds are cut, not rounded up.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QDateTime>("due");
        QTest::newRow("5 at 10:00:40") << at(Wed, "10:00:40") << 5 << at(Wed, "10:05:00");
        QTest::newRow("2 hours at 23:30") << at(Wed, "23:30:00") << 120 << at(Wed.addDays(1), "01:30:00");
        QTest::newRow("40 at 23:59:59") << at(Wed, "23:59:59") << 40 << at(Wed.addDays(1), "00:39:00");
    }
    void snoozeMinute()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, minutes);
        QFETCH(QDateTime, due);
        // The record keeps the due date-time, its time of day and the minutes asked for.
        const SnoozeRecord s = makeSnooze("t", "f", "m", now, minutes);
        QCOMPARE(s.due, due);
        QCOMPARE(s.time, due.time());
        QCOMPARE(s.minutes, minutes);
    }

    // A snooze comes back once, in its minute, after the rows; others wait.
    void snoozeTriggersOnce()
    {
        // a is due at 10:05 (10:00:40 plus 5), b at 10:10 and c at 10:05 (10:03 plus 2). The row d
        // is also due at 10:05.
        QList<ReminderRow> rows { row("d", "2", "", "", "10:05") };
        QList<SnoozeRecord> snoozes { makeSnooze("a", "", "", at(Wed, "10:00:40"), 5),
            makeSnooze("b", "", "", at(Wed, "10:00:40"), 10),
            makeSnooze("c", "", "", at(Wed, "10:03:00"), 2) };
        QDateTime last = at(Wed, "10:04:00");
        // The tick at 10:05:01 gives the row first, then the snoozes due in that minute in list
        // order. A snooze that fired is removed, so only b is left.
        TickOutcome out = reminderTick(rows, snoozes, last, at(Wed, "10:05:01"), {});
        QCOMPARE(dueNames(out), (QStringList { "d", "a*", "c*" }));
        QCOMPARE(snoozes.size(), 1);
        QCOMPARE(snoozes.first().title, QString("b"));
        // last was moved to 10:05 by the previous tick, so a second tick in the same minute brings
        // nothing.
        out = reminderTick(rows, snoozes, last, at(Wed, "10:05:40"), {});
        QVERIFY(out.due.isEmpty());
        // The gap from 10:05 to 10:10 has no missed snooze, and b's minute is now, so b comes
        // without the missed mark and the list is empty afterwards.
        out = reminderTick(rows, snoozes, last, at(Wed, "10:10:00"), {});
        QCOMPARE(dueNames(out), QStringList { "b*" });
        QVERIFY(snoozes.isEmpty());
    }

    void snoozeCaughtUp()
    {
        // The snooze is due at 10:05; the last check was 10:01 and the tick comes at 10:30, so its
        // minute passed unchecked.
        QList<ReminderRow> rows;
        QList<SnoozeRecord> snoozes { makeSnooze("a", "", "", at(Wed, "10:00:00"), 5) };
        QDateTime last = at(Wed, "10:01:00");
        // Without catch-up, the snooze whose minute passed is neither shown nor dropped; it stays
        // in the list.
        TickOutcome out = reminderTick(rows, snoozes, last, at(Wed, "10:30:00"), { false, false });
        QVERIFY(out.due.isEmpty());
        QCOMPARE(snoozes.size(), 1);
        // The first tick moved last to 10:30, so it is set back to 10:01 to open the same gap
        // again.
        last = at(Wed, "10:01:00");
        out = reminderTick(rows, snoozes, last, at(Wed, "10:30:00"), { false, true });
        // With catch-up, the snooze comes once, marked both snoozed and missed, and is then
        // removed.
        QCOMPARE(dueNames(out), QStringList { "a*!" });
        QVERIFY(snoozes.isEmpty());
    }

    // The scheduler wakes in the first second of the next minute, driven by
    // the replaceable clock.
    void nextMinute_data()
    {
        // ms is the wait until the next whole minute. At 09:00:00.000 it is a full 60000, not 0;
        // at 09:00:10.250 it is 60000 minus 10250, i.e. 49750; at 09:00:59.999 it is 1.
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("ms");
        QTest::newRow("start of a minute") << "09:00:00.000" << 60000;
        QTest::newRow("inside") << "09:00:10.250" << 49750;
        QTest::newRow("last ms") << "09:00:59.999" << 1;
    }
    void nextMinute()
    {
        QFETCH(QString, now);
        QFETCH(int, ms);
        // The manual clock stands still unless moved, so advancing it by exactly ms must land on
        // second 0, millisecond 0 of the next minute.
        ManualClock clock;
        clock.setLocalNow(QDateTime(Wed, QTime::fromString(now, "HH:mm:ss.zzz")));
        QCOMPARE(msToNextMinute(clock.localNow()), ms);
        clock.advance(ms);
        QCOMPARE(clock.localNow().time().second(), 0);
        QCOMPARE(clock.localNow().time().msec(), 0);
    }

    // ---- rows and the editor's fields --------------------------------------

    void fieldsRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("values");
        const ReminderDisplay d { "Once*", "16/12/2026", "Every day*", "Wednesdays*", "9:05 AM" };
        Q_UNUSED(d);
        // The shown text joins the day part to the time text with ", ": the date text for once,
        // the every-day text for daily, the weekday text for weekly. The stored date is kept only
        // for once and the weekday only for weekly, while the time is always stored as "HH:mm".
        QTest::newRow("once") << 1
                              << QStringList { "Once*", "16/12/2026, 9:05 AM", "2026-12-16", "", "09:05",
                                     "/f", "1", "a\nb" };
        QTest::newRow("daily") << 2
                               << QStringList { "Daily*", "Every day*, 9:05 AM", "", "", "09:05", "/f", "2",
                                      "a\nb" };
        QTest::newRow("weekly") << 3
                                << QStringList { "Weekly*", "Wednesdays*, 9:05 AM", "", "3", "09:05", "/f",
                                       "3", "a\nb" };
    }
    // The stored date and time are locale-free; the shown texts are the
    // window's.
    void fieldsRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, values);
        // Every field is filled, date and weekday included, so the expected values show that a row
        // keeps only the fields of its own kind.
        ReminderFields f { "T", ReminderKind(kind), Wed, 3, QTime(9, 5), "/f", "a\nb" };
        const QString caption = kind == 1 ? "Once*" : kind == 2 ? "Daily*" : "Weekly*";
        // The display texts are, in order: caption, date, every day, weekday and time; the caption
        // becomes values[0].
        const ReminderRow r
            = makeReminderRow(f, { caption, "16/12/2026", "Every day*", "Wednesdays*", "9:05 AM" });
        QCOMPARE(r.title, QString("T"));
        QCOMPARE(r.values, values);
        // reminderFields parses the row back; an empty optional means the row was rejected.
        const std::optional<ReminderFields> back = reminderFields(r);
        QVERIFY(back);
        QCOMPARE(int(back->kind), kind);
        QCOMPARE(back->time, QTime(9, 5));
        QCOMPARE(back->text, QString("a\nb"));
        // The date is checked only for once and the weekday only for weekly, since the other kinds
        // store them blank.
        if (kind == 1)
            QCOMPARE(back->date, Wed);
        if (kind == 3)
            QCOMPARE(back->weekday, 3);
    }

    // Parsing is strict: the kind must be 1 to 3, and the weekday a single digit 1 to 7, so "01"
    // fails. The date must be a real day in zero-padded ISO form, so 30 Feb and "2026-1-5" fail.
    // The time must be zero-padded "HH:mm" below 24:00.
    void badFields_data()
    {
        QTest::addColumn<ReminderRow>("r");
        QTest::newRow("no values") << ReminderRow { "t", {} };
        QTest::newRow("kind 0") << row("t", "0", "", "", "09:00");
        QTest::newRow("kind x") << row("t", "x", "", "", "09:00");
        QTest::newRow("day 8") << row("t", "3", "", "8", "09:00");
        QTest::newRow("day 01") << row("t", "3", "", "01", "09:00");
        QTest::newRow("date 2026-2-30") << row("t", "1", "2026-02-30", "", "09:00");
        QTest::newRow("date short") << row("t", "1", "2026-1-5", "", "09:00");
        QTest::newRow("time 24:00") << row("t", "2", "", "", "24:00");
        QTest::newRow("time 9:00") << row("t", "2", "", "", "9:00");
    }
    void badFields()
    {
        QFETCH(ReminderRow, r);
        QVERIFY(!reminderFields(r));
    }

    // OK needs a title with something left after blanks and control
    // characters are taken from both ends.
    void titleUsable_data()
    {
        // U+0085 is a control character and is trimmed like blanks, leaving nothing; U+00A0, the
        // no-break space, is kept and counts as a usable title.
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("usable");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("tabs and line ends") << "\t\r\n" << false;
        QTest::newRow("C1 control") << QString(QChar(0x85)) << false;
        QTest::newRow("padded word") << "  tea \t" << true;
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << true;
    }
    void titleUsable()
    {
        QFETCH(QString, title);
        QFETCH(bool, usable);
        QCOMPARE(reminderTitleUsable(title), usable);
    }

    void retitleFirstOnly()
    {
        // Two rows share the exact title "Note", and one more differs only in case.
        QList<ReminderRow> rows { row("x", "2", "", "", "09:00"), row("Note", "2", "", "", "09:00"),
            row("Note", "2", "", "", "10:00"), row("note", "2", "", "", "10:00") };
        // Only the first exact match is renamed; the later "Note" and the lower-case "note" stay
        // as they are.
        QVERIFY(retitleFirstReminder(rows, "Note", "New"));
        QCOMPARE(titles(rows), (QStringList { "x", "New", "Note", "note" }));
        // No matching title gives false.
        QVERIFY(!retitleFirstReminder(rows, "absent", "New"));
    }

    // ---- Alarm.dat ---------------------------------------------------------

    void fileRoundTrip()
    {
        // The rows test quoting and escaping: a non-ASCII letter with quote marks, a row with no
        // values, and a Windows path with backslashes and a space. The message holds CR LF and a
        // tab. All must come back equal.
        AlarmFileContent c;
        c.rows << row("Über \"quoted\"", "1", "2026-12-16", "", "09:00") << ReminderRow { "empty", {} }
               << ReminderRow { "multi",
                      { "Daily", "Every day, 10:00", "", "", "10:00", "C:\\x y\\z.wav", "2",
                          "line 1\r\nline 2\ttab" } };
        c.lastCheck = at(Wed, "09:41:00");
        // The bytes are parsed straight back, so reading and writing are tested against each other
        // without a file.
        const AlarmFileRead r = parseAlarmFile(alarmFileBytes(c));
        QCOMPARE(r.status, AlarmFileRead::Read);
        QCOMPARE(r.content.rows, c.rows);
        QCOMPARE(r.content.lastCheck, c.lastCheck);
        QCOMPARE(r.droppedRows, 0);
    }

    // The bytes the program writes, as docs/formats.md shows them.
    void fileBytes()
    {
        // Only rows are set; lastCheck stays invalid, and the written object must then lack the
        // lastCheck key.
        AlarmFileContent c;
        c.rows << row("Dentist", "1", "2026-12-16", "", "09:00");
        const QByteArray bytes = alarmFileBytes(c);
        const QJsonObject o = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(o.value("format").toString(), QString("Quillmere reminders"));
        QCOMPARE(o.value("version").toInt(), 1);
        QVERIFY(!o.contains("lastCheck"));
        const QJsonObject first = o.value("reminders").toArray().first().toObject();
        QCOMPARE(first.value("title").toString(), QString("Dentist"));
        // Each row is an object with a title and a values array of exactly eight entries.
        QCOMPARE(first.value("values").toArray().size(), 8);
    }

    void damaged_data()
    {
        // status is the parse result as an int, kept the titles of the rows read and dropped the
        // count of rows rejected.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("dropped");

        // head is a valid start up to the opening of the reminders array, and good a complete
        // valid row, so the cases below are built from the two.
        const QByteArray head = R"({"format":"Quillmere reminders","version":1,"reminders":[)";
        const QByteArray good = R"({"title":"good","values":["Daily","x","","","09:00","","2","m"]})";
        const QStringList none;
        // Faults in the whole file make it Unreadable with no rows: empty, not JSON, cut off, a
        // top level that is not an object, another format name, a version other than 1 or none,
        // and reminders that is not an array.
        QTest::newRow("empty") << QByteArray() << int(AlarmFileRead::Unreadable) << none << 0;
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage", 11) << int(AlarmFileRead::Unreadable)
                                << none << 0;
        QTest::newRow("truncated") << head + good.left(20) << int(AlarmFileRead::Unreadable) << none << 0;
        QTest::newRow("an array") << QByteArray("[]") << int(AlarmFileRead::Unreadable) << none << 0;
        QTest::newRow("another format") << QByteArray(R"({"format":"x","version":1,"reminders":[]})")
                                        << int(AlarmFileRead::Unreadable) << none << 0;
        QTest::newRow("newer version")
            << QByteArray(R"({"format":"Quillmere reminders","version":2,"reminders":[]})")
            << int(AlarmFileRead::Unreadable) << none << 0;
        QTest::newRow("no version") << QByteArray(R"({"format":"Quillmere reminders","reminders":[]})")
                                    << int(AlarmFileRead::Unreadable) << none << 0;
        QTest::newRow("reminders not a list")
            << QByteArray(R"({"format":"Quillmere reminders","version":1,"reminders":{}})")
            << int(AlarmFileRead::Unreadable) << none << 0;
        QTest::newRow("good") << head + good + "]}" << int(AlarmFileRead::Read) << QStringList { "good" }
                              << 0;
        // A row whose values are empty or missing is kept, read as a row with no values, and does
        // not count as dropped.
        QTest::newRow("no values kept")
            << head + good + R"(,{"title":"bare","values":[]},{"title":"absent"}]})"
            << int(AlarmFileRead::Read) << QStringList { "good", "bare", "absent" } << 0;
        // A values count other than 0 or 8, here 7 and 9, drops that row; the rest are kept, and
        // the status is Partly.
        QTest::newRow("wrong counts dropped")
            << head + R"({"title":"seven","values":["","","","","","",""]},)" + good
                + R"(,{"title":"nine","values":["","","","","","","","",""]}]})"
            << int(AlarmFileRead::Partly) << QStringList { "good" } << 2;
        // A title that is not a string, values that are not strings, and entries that are not
        // objects (a string and null) are each dropped: four in all.
        QTest::newRow("not text dropped")
            << head + R"({"title":5,"values":[]},{"title":"n","values":[1,2,3,4,5,6,7,8]},"row",null,)" + good
                + "]}"
            << int(AlarmFileRead::Partly) << QStringList { "good" } << 4;
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QStringList, kept);
        QFETCH(int, dropped);
        const AlarmFileRead r = parseAlarmFile(bytes);
        QCOMPARE(int(r.status), status);
        QCOMPARE(titles(r.content.rows), kept);
        QCOMPARE(r.droppedRows, dropped);
        // An Unreadable result always carries a reason for the user.
        if (status == AlarmFileRead::Unreadable)
            QVERIFY(!r.reason.isEmpty());
    }

    // resize() makes the file one byte longer than AlarmFileMaxBytes without writing content.
    // readAlarmFile must refuse it by size alone, giving a reason that says it is too large.
    void hugeFileNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(AlarmFileMaxBytes + 1));
        f.close();
        const AlarmFileRead r = readAlarmFile(path);
        QCOMPARE(r.status, AlarmFileRead::Unreadable);
        QVERIFY(r.reason.contains("too large"));
    }

    // A file that was not read whole is moved aside, never written over, and
    // the user is told once.
    void damagedFileSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rowsRead");
        // Cut off inside the format name, so nothing is read: 0 rows.
        QTest::newRow("unreadable") << QByteArray("{\"format\":\"Quillmere rem") << 0;
        // The first row has one value and is dropped, the second is read: 1 row, status Partly.
        QTest::newRow("partly") << QByteArray(
            R"({"format":"Quillmere reminders","version":1,"reminders":[{"title":"a","values":["x"]},)"
            R"({"title":"b","values":["Daily","x","","","09:00","","2","m"]}]})")
                                << 1;
    }
    void damagedFileSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rowsRead);
        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        writeFile(path, bytes);
        // An older ".bad" copy already exists, so setting this file aside has to take the next
        // free name.
        writeFile(path + ".bad", "an older one");

        // The damaged file is read when the book opens it, so rows() already holds what could be
        // read.
        ReminderBook book(path);
        QCOMPARE(book.rows().size(), rowsRead);
        // The notice names the file by its native path and is handed out once; a second take, even
        // after a reload, is empty.
        const QString notice = book.takeNotice();
        QVERIFY(notice.contains(QDir::toNativeSeparators(path)));
        QVERIFY(book.takeNotice().isEmpty());
        book.reload();
        QVERIFY(book.takeNotice().isEmpty());
        // Loading and reloading leave the damaged bytes on disk as they were.
        QCOMPARE(readFile(path), bytes);

        book.rows() << row("new", "2", "", "", "09:00");
        // The first save moves the damaged file aside to ".bad-2", leaving the older ".bad" as it
        // was, and only then writes the new list.
        QVERIFY(book.save());
        QCOMPARE(readFile(path + ".bad"), QByteArray("an older one"));
        QCOMPARE(readFile(path + ".bad-2"), bytes);
        const AlarmFileRead again = readAlarmFile(path);
        QCOMPARE(again.status, AlarmFileRead::Read);
        // The new file reads whole: the rows read plus the one just added.
        QCOMPARE(again.content.rows.size(), rowsRead + 1);
        // Later saves write over the file now written by this run.
        QVERIFY(book.save());
        QVERIFY(!QFile::exists(path + ".bad-3"));
    }

    // A file that cannot be set aside is not written over either.
    void setAsideFails()
    {
        // SmallTmpfs gives a 1 MB file system that the test can remount; where it cannot be
        // mounted, the test is skipped, not failed.
        SmallTmpfs fs("1m");
        if (!fs.mounted())
            QSKIP(fs.skipReason());
        const QString path = fs.filePath("Alarm.dat");
        writeFile(path, "garbage");
        // Read-only, so the damaged file can be neither moved aside nor replaced.
        QVERIFY(fs.remount("ro"));
        ReminderBook book(path);
        book.rows() << row("new", "2", "", "", "09:00");
        QString error;
        // The save fails with an error naming the file, the bytes on disk stay "garbage", and the
        // row added stays in memory.
        QVERIFY(!book.save(&error));
        QVERIFY(error.contains("Alarm.dat"));
        QCOMPARE(readFile(path), QByteArray("garbage"));
        QCOMPARE(book.rows().size(), 1);
    }

    // A list a save could not write (the disk full or read-only) is written
    // at the exit once the disk takes it again, whether or not the exit
    // stores the minute checked for catching up.
    void exitWritesWhatASaveCouldNot_data()
    {
        // Each case makes a save fail either by filling the disk or by remounting it read-only;
        // catchUp decides whether the exit stores the minute checked.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("catchUp");
        QTest::newRow("disk full") << false << false;
        QTest::newRow("disk full, catching up") << false << true;
        QTest::newRow("read-only") << true << false;
        QTest::newRow("read-only, catching up") << true << true;
    }
    void exitWritesWhatASaveCouldNot()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, catchUp);
        SmallTmpfs fs("1m");
        if (!fs.mounted())
            QSKIP(fs.skipReason());
        const QString path = fs.filePath("Alarm.dat");
        ReminderBook book(path);
        book.rows() << row("first", "2", "", "", "09:00");
        QVERIFY(book.save());
        // A tick at 08:00 with the steady clock at 0 gives the book a minute checked, for the exit
        // to store when catching up.
        book.tick(at(Wed, "08:00:00"), 0, { false, catchUp });
        QVERIFY(readOnly ? fs.remount("ro") : fs.fill());
        book.rows() << row("made meanwhile", "2", "", "", "10:00");
        QString error;
        QVERIFY(!book.save(&error));
        QVERIFY(error.contains("Alarm.dat"));
        // After the failed save the book remembers that its list is not on disk.
        QVERIFY(book.unsaved());
        QVERIFY(readOnly ? fs.remount("rw") : QFile::remove(fs.filePath("filler")));
        // 600000 ms is ten minutes, the same as the wall clock's move from 08:00 to 08:10, so no
        // sleep is seen. The exit writes the list held back and stores lastCheck only when
        // catching up.
        QVERIFY(book.saveAtExit(at(Wed, "08:10:00"), 600000, catchUp));
        const AlarmFileRead stored = readAlarmFile(path);
        QCOMPARE(titles(stored.content.rows), (QStringList { "first", "made meanwhile" }));
        QCOMPARE(stored.content.lastCheck.isValid(), catchUp);
        QVERIFY(!book.unsaved());
    }

    // An exit with nothing left unsaved and nothing to catch up writes
    // nothing: the file stays as the user's last save left it.
    void exitWithNothingUnsavedWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        ReminderBook book(path);
        book.rows() << row("first", "2", "", "", "09:00");
        QVERIFY(book.save());
        // The file is changed behind the book's back after its last save.
        writeFile(path, "changed by hand");
        // Nothing unsaved and no catch-up: the exit reports success without writing, so the change
        // made by hand survives.
        QVERIFY(book.saveAtExit(at(Wed, "08:10:00"), 0, false));
        QCOMPARE(readFile(path), QByteArray("changed by hand"));
    }

    void missingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        ReminderBook book(path);
        // A missing file gives an empty list and no notice; it is not treated as damaged.
        QVERIFY(book.rows().isEmpty());
        QVERIFY(book.takeNotice().isEmpty());
        QVERIFY(!book.hasWork(Wed));
        // Reloading a missing file does not create it; only a save does.
        book.reload();
        QVERIFY(!QFile::exists(path));
        book.rows() << row("a", "2", "", "", "09:00");
        // A daily row is enough for the timer to be needed.
        QVERIFY(book.hasWork(Wed));
        QVERIFY(book.save());
        QCOMPARE(readAlarmFile(path).content.rows.size(), 1);
    }

    // Auto-delete saves at once; the Cancel reload brings back what was
    // deleted without a save.
    void bookSavesAndReloads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        // The file is written directly with three rows and no lastCheck, so the book starts from
        // known bytes.
        writeFile(path,
            alarmFileBytes({ { row("o", "1", "2026-12-16", "", "09:00"), row("d", "2", "", "", "09:00"),
                                 row("w", "3", "", "3", "10:00") },
                {} }));
        ReminderBook book(path);
        // Opening does not read the file; the first tick does.
        QVERIFY(!book.loaded());
        const TickOutcome out = book.tick(at(Wed, "09:00:03"), 0, { true, false });
        QVERIFY(book.loaded());
        // At 09:00:03, with auto-delete on, o and d fire. Deleting o saves the file at once,
        // leaving d and w on disk.
        QCOMPARE(dueNames(out), (QStringList { "o", "d" }));
        QCOMPARE(titles(readAlarmFile(path).content.rows), (QStringList { "d", "w" }));

        // Removed in memory only; reload reads the file again and brings the row back.
        book.rows().removeFirst();
        book.reload();
        QCOMPARE(titles(book.rows()), (QStringList { "d", "w" }));

        // A rename through the book is saved at once.
        QVERIFY(book.retitle("w", "w2"));
        QCOMPARE(titles(readAlarmFile(path).content.rows), (QStringList { "d", "w2" }));
    }

    // The timer is needed only for what can still come.
    void hasWork_data()
    {
        // hasWork tells whether the timer is needed on the given date: any snooze, a row that
        // fires daily, or a one-time row dated that day or the day before, which catch-up can
        // still bring. Rows that never trigger do not count.
        QTest::addColumn<QList<ReminderRow>>("rows");
        QTest::addColumn<bool>("snoozed");
        QTest::addColumn<bool>("work");
        QTest::newRow("nothing") << QList<ReminderRow> {} << false << false;
        QTest::newRow("a snooze") << QList<ReminderRow> {} << true << true;
        QTest::newRow("daily") << QList<ReminderRow> { row("d", "2", "", "", "09:00") } << false << true;
        QTest::newRow("once today") << QList<ReminderRow> { row("o", "1", "2026-12-16", "", "09:00") }
                                    << false << true;
        QTest::newRow("once yesterday, still caught up")
            << QList<ReminderRow> { row("o", "1", "2026-12-15", "", "09:00") } << false << true;
        QTest::newRow("once last week")
            << QList<ReminderRow> { row("o", "1", "2026-12-09", "", "09:00") } << false << false;
        QTest::newRow("only rows that never trigger")
            << QList<ReminderRow> { { "e", {} }, row("b", "2", "", "", "9 AM") } << false << false;
    }
    void hasWork()
    {
        QFETCH(QList<ReminderRow>, rows);
        QFETCH(bool, snoozed);
        QFETCH(bool, work);
        QTemporaryDir dir;
        ReminderBook book(dir.filePath("Alarm.dat"));
        book.rows() = rows;
        if (snoozed)
            book.snoozes() << makeSnooze("s", "", "", at(Wed, "09:00:00"), 5);
        QCOMPARE(book.hasWork(Wed), work);
    }

    // The minute checked is stored at the exit only, never by a save during
    // the run, which a crash could leave behind stale.
    void lastCheckOnlyAtExit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        ReminderBook book(path);
        book.rows() << row("d", "2", "", "", "09:00");
        // The tick at 08:10:00, with the steady clock at 0, records the minute checked.
        book.tick(at(Wed, "08:10:00"), 0, {});
        QVERIFY(book.save());
        // An ordinary save never writes lastCheck.
        QVERIFY(!readAlarmFile(path).content.lastCheck.isValid());
        // At 08:10:20 the steady clock reads 20000, matching the wall clock, so nothing was slept
        // through. The stored minute is 08:10:00, with seconds dropped.
        QVERIFY(book.saveLastCheck(at(Wed, "08:10:20"), 20000));
        QCOMPARE(readAlarmFile(path).content.lastCheck, at(Wed, "08:10:00"));
    }

    // Catching up across a restart: the minute checked last is stored at
    // the exit and read at the next start.
    void catchUpAcrossRuns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        {
            ReminderBook book(path);
            book.rows() << row("d", "2", "", "", "09:00");
            book.tick(at(Wed, "08:10:00"), 0, { false, true });
            QVERIFY(book.saveLastCheck(at(Wed, "08:10:00"), 0));
        }
        ReminderBook next(path);
        next.ensureLoaded();
        // lastCheck is taken from the file only after ensureLoaded() has read it.
        next.resumeFromStoredCheck();
        QCOMPARE(next.lastCheck(), at(Wed, "08:10:00"));
        // From 08:10 to 09:30 the 09:00 minute passed unseen, so the row comes once, marked
        // missed.
        const TickOutcome out = next.tick(at(Wed, "09:30:00"), 0, { false, true });
        QCOMPARE(dueNames(out), QStringList { "d!" });
    }

    // A run told as steps on a manual clock, with the list as the reminder
    // centre keeps it: the minutes caught up are those the program did not
    // see because it slept or was not running, told from the wall clock's
    // lead over the steady clock, never from a timer that stood still.
    // Steps, on a Wednesday (a time T) or the Thursday after ("Thu T"):
    //   "tick T"   both clocks move on to T, then the scheduler ticks
    //   "pass T"   both clocks move on to T (awake, no tick)
    //   "sleep T"  the wall clock alone jumps to T: the computer slept
    //   "back T"   the wall clock alone is set back to T
    //   "add T title kind HH:mm"  at T the user adds a reminder; a sleep
    //              since the last tick is settled by a tick first
    //   "snooze T title minutes"  at T an alert is snoozed
    //   "restart T"  the program ends now and starts again at T, with a tick
    // due: "HH:mm title" for each alert ("Thu HH:mm title" on the Thursday),
    // "*" when snoozed, "!" when marked missed.
    void catchUpOnlyWhatWasNotSeen_data()
    {
        // Each case gives the starting rows, whether to catch up, the steps as in the comment
        // above, and the alerts expected.
        QTest::addColumn<QList<ReminderRow>>("rows");
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("due");
        const QList<ReminderRow> none;
        const QList<ReminderRow> d9 { row("d9", "2", "", "", "09:00") };
        const QList<ReminderRow> r12 { row("r12", "2", "", "", "12:00") };

        // The one-time reminder is made at 10:00:20 for 09:00, a minute already past when it was
        // made, so it never comes, not even after a restart with catch-up.
        QTest::newRow("made for a past minute while running: never comes")
            << none << true << QStringList { "tick 08:00:00", "add 10:00:20 o 1 09:00", "tick 10:01:00" }
            << QStringList {};
        QTest::newRow("made for a past minute, then a restart: never comes")
            << none << true << QStringList { "tick 08:00:00", "add 10:00:20 o 1 09:00", "restart 10:05:00" }
            << QStringList {};
        // Only the wall clock jumps from 08:30 to 10:15, so the 09:00 minute was slept through and
        // is caught up, marked missed.
        QTest::newRow("the minutes of a sleep are caught up")
            << d9 << true << QStringList { "tick 08:30:00", "sleep 10:15:00", "tick 10:15:02" }
            << QStringList { "10:15 d9!" };
        QTest::newRow("a sleep, not caught up")
            << d9 << false << QStringList { "tick 08:30:00", "sleep 10:15:00", "tick 10:15:02" }
            << QStringList {};
        // The run ends at 08:30 and the next begins at 10:15; the stored minute lets the new run
        // catch 09:00 up.
        QTest::newRow("the minutes of a run that ended are caught up")
            << d9 << true << QStringList { "tick 08:30:00", "restart 10:15:00" }
            << QStringList { "10:15 d9!" };
        // The add at 10:15:10 first settles the sleep with a tick, which shows d9 at 10:15; the
        // row made after that for 10:00 does not come.
        QTest::newRow("a sleep is settled before a reminder is made")
            << d9 << true
            << QStringList { "tick 08:30:00", "sleep 10:15:00", "add 10:15:10 o 1 10:00", "tick 10:16:00" }
            << QStringList { "10:15 d9!" };
        // The sleep ends at 12:00:55, inside the 12:00 minute, so that minute counts as seen
        // awake. The late tick at 12:01:05 shows it without the missed mark, with or without
        // catch-up.
        QTest::newRow("due in the minute of waking, the timer late into the next")
            << r12 << false
            << QStringList { "tick 11:59:00", "pass 11:59:50", "sleep 12:00:55", "tick 12:01:05" }
            << QStringList { "12:01 r12" };
        QTest::newRow("due in the minute of waking, caught up or not it is not missed")
            << r12 << true
            << QStringList { "tick 11:59:00", "pass 11:59:50", "sleep 12:00:55", "tick 12:01:05" }
            << QStringList { "12:01 r12" };
        // Woken at 12:30:55, the 12:00 minute was wholly asleep, so without catch-up it is not
        // shown.
        QTest::newRow("due while asleep, woken later: not caught up")
            << r12 << false
            << QStringList { "tick 11:59:00", "pass 11:59:50", "sleep 12:30:55", "tick 12:31:05" }
            << QStringList {};
        QTest::newRow("due while asleep, woken later: caught up")
            << r12 << true
            << QStringList { "tick 11:59:00", "pass 11:59:50", "sleep 12:30:55", "tick 12:31:05" }
            << QStringList { "12:31 r12!" };
        // Awake with ticks on time, the row comes in its own minute and the ticks around it bring
        // nothing more.
        QTest::newRow("awake through its minute, timer on time")
            << r12 << true << QStringList { "tick 11:59:00", "tick 12:00:00", "tick 12:01:00" }
            << QStringList { "12:00 r12" };

        // The clock set back 150 s over a minute that fired: the minutes come
        // again, what fired in them does not.
        const QStringList setBack { "tick 08:59:00", "tick 09:00:10", "back 08:57:40", "tick 08:58:00",
            "tick 08:59:00", "tick 09:00:00", "tick 09:01:00" };
        // d9 fires at 09:00:10. After the set-back the ticks at 08:58, 08:59 and 09:00 repeat
        // those minutes, but 09:00 does not fire again, with or without catch-up.
        QTest::newRow("set back over a daily reminder that fired")
            << d9 << false << setBack << QStringList { "09:00 d9" };
        QTest::newRow("set back over a daily reminder that fired, catching up")
            << d9 << true << setBack << QStringList { "09:00 d9" };
        QTest::newRow("set back over a one-time reminder that fired")
            << QList<ReminderRow> { row("o9", "1", Wed.toString(Qt::ISODate), "", "09:00") } << false
            << setBack << QStringList { "09:00 o9" };
        QTest::newRow("set back over a weekly reminder that fired")
            << QList<ReminderRow> { row("w9", "3", "", "3", "09:00") } << false << setBack
            << QStringList { "09:00 w9" };
        // The memory of what fired covers only the repeated minutes: Thursday's 09:00 still comes.
        QTest::newRow("set back: the next day's minute still comes")
            << d9 << false << QStringList(setBack) + QStringList { "tick Thu 08:59:00", "tick Thu 09:00:00" }
            << QStringList { "09:00 d9", "Thu 09:00 d9" };
        // Made at 08:58 after the set-back, for 08:59, a minute that had not fired, so it comes
        // when 08:59 is reached again.
        QTest::newRow("set back: a reminder made for a minute that comes again comes")
            << none << false
            << QStringList { "tick 09:00:10", "back 08:57:40", "add 08:58:00 o 1 08:59", "tick 08:59:00" }
            << QStringList { "08:59 o" };
        // The snooze made at 08:54:10 for 5 minutes is due at 08:59; it fires then and is gone, so
        // the repeated 08:59 brings nothing.
        QTest::newRow("set back over a snooze that came: it does not come again")
            << none << false
            << QStringList { "tick 08:54:00", "snooze 08:54:10 s 5", "tick 08:59:00", "back 08:57:40",
                   "tick 08:58:00", "tick 08:59:00", "tick 09:00:00" }
            << QStringList { "08:59 s*" };
    }
    void catchUpOnlyWhatWasNotSeen()
    {
        QFETCH(QList<ReminderRow>, rows);
        QFETCH(bool, catchUp);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, due);

        QTemporaryDir dir;
        const QString path = dir.filePath("Alarm.dat");
        // Auto-delete is off in every case, so one-time rows stay in the list throughout.
        const TickOptions options { false, catchUp };
        ManualClock clock;
        clock.setLocalNow(at(Wed, "07:00:00"));
        // Held by unique_ptr so that a restart can replace the book with a new one reading the
        // same file.
        auto book = std::make_unique<ReminderBook>(path);
        book->rows() = rows;
        QStringList alerts;
        // Records each alert with the wall clock's "HH:mm" at the tick, prefixed "Thu " on any day
        // other than Wednesday.
        const auto tick = [&] {
            const TickOutcome out = book->tick(clock.localNow(), clock.nowMs(), options);
            const QString day = clock.localNow().date() == Wed ? QString() : QStringLiteral("Thu ");
            for (const QString &name : dueNames(out))
                alerts << day + clock.localNow().toString("HH:mm ") + name;
        };
        for (const QString &step : steps) {
            // On Thursday the word "Thu" is removed, so w[1] is always the time and the later
            // words keep their places.
            QStringList w = step.split(' ');
            const QDate day = w[1] == "Thu" ? Wed.addDays(1) : Wed;
            if (day != Wed)
                w.removeAt(1);
            const QDateTime t = at(day, w[1].toLatin1().constData());
            // sleep and back move only the wall clock with setLocalNow; the steady time nowMs
            // stands still, and the book later reads the difference.
            if (w[0] == "sleep" || w[0] == "back") {
                clock.setLocalNow(t);
                continue;
            }
            if (w[0] == "restart") {
                // The run ends: its minute checked is stored, a new book reads the file, and it
                // resumes from that minute only when catching up. The clock is replaced, so its
                // steady time restarts.
                QVERIFY(book->saveLastCheck(clock.localNow(), clock.nowMs()));
                book = std::make_unique<ReminderBook>(path);
                book->ensureLoaded();
                if (catchUp)
                    book->resumeFromStoredCheck();
                clock = ManualClock();
                clock.setLocalNow(t);
                tick();
                continue;
            }
            // Both clocks move on by the wall clock's distance to T, so an awake step shows no
            // lead of the wall clock over the steady clock.
            clock.advance(clock.localNow().msecsTo(t));
            if (w[0] == "tick") {
                tick();
            } else if (w[0] == "add") {
                // look() reports a sleep not yet settled; the tick then comes before the new row,
                // as the add step requires.
                if (book->look(clock.localNow(), clock.nowMs()))
                    tick();
                // The new row is dated Wednesday; w[2] is the title, w[3] the kind code and w[4]
                // the time.
                book->rows() << row(w[2], w[3], Wed.toString(Qt::ISODate), "", w[4]);
                QVERIFY(book->save());
            } else if (w[0] == "snooze") {
                book->snoozes() << makeSnooze(w[2], "", "", clock.localNow(), w[3].toInt());
            } else {
                // Any other word must be pass, so a misspelt step fails here instead of being
                // silently ignored.
                QCOMPARE(w[0], QString("pass"));
            }
        }
        QCOMPARE(alerts, due);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TestReminders)
#include "test_reminders.moc"
