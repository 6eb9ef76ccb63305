#pragma once

#include <QDateTime>
#include <QString>

// Date-times in data files are local times stored as days since
// 30 December 1899, the time of day being the fraction (the OLE
// Automation date); 0 stands for "no time".
double toOleDate(const QDateTime &local);
// Invalid for values that are not finite or lie beyond the year 9999.
QDateTime fromOleDate(double days);

// A file's last-write time as a local date-time at two-second resolution
// (the seconds rounded down to an even number); 0 when the path does not
// exist or names a folder.
double fileModifiedTime(const QString &path);

// Sets a file's times, each only when it is not 0. The creation time is set
// where the file system allows it and otherwise left alone; false when the
// file cannot be opened or the access or modification time cannot be set.
bool setFileTimes(const QString &path, double created, double accessed, double modified);
