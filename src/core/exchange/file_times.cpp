/*
 * Converts local date-times to and from day counts since 30 December 1899, and reads or sets file
 * times in that form: fileModifiedTime passes a file's time through toOleDate, and setFileTimes
 * passes stored values back through fromOleDate.
 */
#include "core/exchange/file_times.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr double kMsecsPerDay = 86400000.0;
constexpr double kLastOleDay = 2958466.0; // 31 December 9999 is day 2958465

QDate oleBase()
{
    return QDate(1899, 12, 30);
}

} // namespace

double toOleDate(const QDateTime &local)
{
    const QDateTime t = local.toLocalTime();
    const double days = double(oleBase().daysTo(t.date()));
    const double fraction = t.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the base day the fraction counts away from zero: -1.25 is
    // 29 December 1899, 06:00.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromOleDate(double days)
{
    // Day 2958466 and beyond, of either sign, falls past the year 9999; NaN and infinities name no
    // day at all.
    if (!std::isfinite(days) || std::fabs(days) >= kLastOleDay)
        return {};
    const double whole = std::trunc(days);
    qint64 msecs = std::llround(std::fabs(days - whole) * kMsecsPerDay);
    qint64 day = qint64(whole);
    // Rounding can reach a whole day: 1.9999999999 gives 86400000 ms, carried to day 2 at 00:00;
    // for a negative value the carry goes down, so -1.9999999999 becomes 28 December 1899.
    if (msecs >= qint64(kMsecsPerDay)) {
        msecs -= qint64(kMsecsPerDay);
        day += days < 0 ? -1 : 1;
    }
    return QDateTime(oleBase().addDays(day), QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::LocalTime);
}

double fileModifiedTime(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return 0;
    const QDateTime t = info.lastModified().toLocalTime();
    const QTime time = t.time();
    // Clearing the low bit rounds the seconds down to even, and the milliseconds are dropped:
    // 12:34:57.800 becomes 12:34:56.
    return toOleDate(
        QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second() & ~1), Qt::LocalTime));
}

bool setFileTimes(const QString &path, double created, double accessed, double modified)
{
    QFile file(path);
    // setFileTime works on an open file, so the file is opened just for its handle; a missing path
    // fails here.
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return false;
    bool ok = true;
    auto set = [&](double value, QFileDevice::FileTime which, bool required) {
        if (value == 0)
            return;
        const QDateTime t = fromOleDate(value);
        const bool done = t.isValid() && file.setFileTime(t, which);
        if (required && !done)
            ok = false;
    };
    set(created, QFileDevice::FileBirthTime, false);
    set(accessed, QFileDevice::FileAccessTime, true);
    set(modified, QFileDevice::FileModificationTime, true);
    return ok;
}
