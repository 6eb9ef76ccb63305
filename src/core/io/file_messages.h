#pragma once

#include <QDir>
#include <QString>

// The program's two messages about a file it could not use, worded once.
inline QString unableToReadText(const QString &path)
{
    return QStringLiteral("Unable to read %1").arg(QDir::toNativeSeparators(path));
}

inline QString unableToWriteText(const QString &path)
{
    return QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
}
