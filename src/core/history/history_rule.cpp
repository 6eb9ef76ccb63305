#include "core/history/history_rule.h"

#include <QDate>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <numeric>

namespace {

// The calendar day of a time as seen in the zone of `now`, so that tests in
// UTC do not depend on the machine's zone.
QDate dayIn(const QDateTime &time, const QDateTime &now)
{
    return now.timeSpec() == Qt::UTC ? time.toUTC().date() : time.toTimeZone(now.timeZone()).date();
}

} // namespace

QList<bool> versionsKept(
    const QList<VersionStamp> &versions, const QDateTime &now, const HistoryLimits &limits)
{
    QList<bool> kept(versions.size(), false);
    QList<qsizetype> order(versions.size());
    std::iota(order.begin(), order.end(), 0);
    // Newest first; equal times keep their given order.
    std::stable_sort(order.begin(), order.end(),
        [&](qsizetype a, qsizetype b) { return versions[a].time > versions[b].time; });

    const QDate today = dayIn(now, now);
    QSet<QDate> daysSeen;
    for (qsizetype rank = 0; rank < order.size(); ++rank) {
        const qsizetype i = order[rank];
        if (rank < limits.lastCount)
            kept[i] = true;
        const QDate day = dayIn(versions[i].time, now);
        // A day ahead of today (a clock set back since) counts as recent.
        if (day.daysTo(today) < limits.days && !daysSeen.contains(day)) {
            daysSeen.insert(day);
            kept[i] = true;
        }
    }

    qint64 total = 0;
    bool first = true;
    for (const qsizetype i : order) {
        if (!kept[i])
            continue;
        total += std::max<qint64>(0, versions[i].size);
        if (!first && total > limits.maxBytes)
            kept[i] = false;
        first = false;
    }
    return kept;
}
