#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The one line reader and writer of the program's text formats.
//
// Reading: CR, LF or CR LF end a line; a NUL byte ends the text (what follows
// it is ignored, as the old profile and list readers did); a last line without
// a break is still a line; a break at the very end does not add an empty line.
QList<QByteArray> splitLines(const QByteArray &bytes);
QStringList splitTextLines(const QByteArray &bytes);

// Writing: CR LF after every line, the last one too.
QByteArray joinLines(const QList<QByteArray> &lines);
QByteArray joinTextLines(const QStringList &lines);

// Reads a whole file; nullopt when it does not exist or cannot be read.
std::optional<QByteArray> readWholeFile(const QString &path);
// A text file as lines; nullopt when it cannot be read.
std::optional<QStringList> readTextLines(const QString &path);
// Writes lines atomically (CR LF after each); false with *error on failure.
bool writeTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);
