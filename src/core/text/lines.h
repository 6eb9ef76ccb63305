#pragma once

#include "core/text/text_codec.h"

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

// Writing: CR LF after every line, the last one too.
QByteArray joinLines(const QList<QByteArray> &lines);

// How a line file (a list, an ini file) is stored, so that rewriting it keeps
// what a reader elsewhere expects: its encoding, decided for the whole text
// (what follows a NUL is not read, so it does not count), and a UTF-8 byte
// order mark. The mark belongs to the file, not to its first line: a list's
// first name must not carry it.
struct LineFileFormat
{
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
};

// The bytes that count as text: those before the first NUL.
QByteArrayView textPart(const QByteArray &bytes);
// The format of a file's bytes; *bodyStart (optional) is where the lines
// begin (after the mark).
LineFileFormat detectLineFileFormat(const QByteArray &bytes, qsizetype *bodyStart = nullptr);

// Lines decoded by the text rule, the format in *format (optional).
QStringList splitTextLines(const QByteArray &bytes, LineFileFormat *format = nullptr);
// The same lines with "\n" between them, decoded in one piece and the line
// breaks made "\n" in place: no copy per line, none of a whole text left
// behind in freed memory. markInText: a byte order mark stays in front as
// U+FEFF (it is in *format either way).
QString decodeJoinedLines(const QByteArray &bytes, LineFileFormat *format = nullptr, bool markInText = false);
// Lines in the format's encoding when every character fits, else UTF-8
// (*used, optional, says which); the mark when the format has one and the
// result is UTF-8.
QByteArray joinTextLines(
    const QStringList &lines, const LineFileFormat &format = {}, TextEncoding *used = nullptr);
// The lines of a text with "\n" between them (text.split('\n')) as
// joinTextLines writes them, encoded in one piece; the copies made on the way
// are wiped, as the text may be a note's unlocked text.
QByteArray encodeJoinedLines(
    const QString &text, const LineFileFormat &format = {}, TextEncoding *used = nullptr);

// Reads a whole file; nullopt when it does not exist or cannot be read, and
// when it is no regular file (a pipe there is not waited on).
std::optional<QByteArray> readWholeFile(const QString &path);
// A text file as lines; nullopt when it cannot be read.
std::optional<QStringList> readTextLines(const QString &path, LineFileFormat *format = nullptr);
// Writes lines atomically (CR LF after each) in the given format, as
// joinTextLines does; false with *error on failure.
bool writeTextLines(const QString &path, const QStringList &lines, QString *error = nullptr,
    const LineFileFormat &format = {});
