#pragma once

#include <QDateTime>
#include <QList>
#include <QtGlobal>

// Which kept versions of a note survive a save, decided from their times and
// sizes alone so that the rule can be tested without files.
struct HistoryLimits
{
    int lastCount = 20; // the newest versions, whatever their day
    int days = 30; // plus the newest version of each of these days, today included
    qint64 maxBytes = 5 * 1024 * 1024; // all versions of one note together
};

struct VersionStamp
{
    QDateTime time;
    qint64 size = 0;
};

// For each version (in any order), whether it is kept. The newest lastCount
// stay, and the newest of each calendar day among the last `days` days
// counted back from now's date (in now's time zone). Then the oldest of
// those are dropped until the total size fits maxBytes; the newest version
// always stays, even alone above the cap: it is the text just replaced, the
// one a slip of the keyboard most likely wants back.
QList<bool> versionsKept(
    const QList<VersionStamp> &versions, const QDateTime &now, const HistoryLimits &limits = {});
