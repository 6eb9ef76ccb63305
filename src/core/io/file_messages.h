#pragma once

#include <QDir>
#include <QString>

// The program's messages about a file it could not use, worded once.
inline QString unableToReadText(const QString &path)
{
    return QStringLiteral("Unable to read %1").arg(QDir::toNativeSeparators(path));
}

inline QString unableToWriteText(const QString &path)
{
    return QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
}

// A path where the program keeps a folder of its own holds something else: a
// link (which may lead anywhere) or another user's file. It is left alone.
inline QString notOwnFolderText(const QString &path)
{
    return QStringLiteral("%1 is a link or not your own folder; it was left as it is")
        .arg(QDir::toNativeSeparators(path));
}
