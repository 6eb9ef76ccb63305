#pragma once

#include "core/text/text_codec.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A note's text in the editor has "\n" line breaks; on disk every line,
// the last one too, ends in CR LF. These convert between the two so that
// text read and written again comes back unchanged.
//
// A note is read by the text rule (UTF-8 when its bytes are valid UTF-8,
// else the legacy encoding) and written back in the encoding it was read in
// when every character fits, else in UTF-8. A leading byte order mark stays
// in the text as U+FEFF and so goes back to the file.
struct NoteFileText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

NoteFileText decodeNoteFileBytes(const QByteArray &bytes);
QString noteTextFromFileBytes(const QByteArray &bytes);
// In `encoding` when every character fits, else UTF-8; *used (optional) says which.
QByteArray noteFileBytesFromText(const QString &text, TextEncoding encoding, TextEncoding *used = nullptr);
// UTF-8.
QByteArray noteFileBytesFromText(const QString &text);

struct DiskStamp;

// Reads N.txt; nullopt when it does not exist or cannot be read. *stamp
// (optional) gets what was read, to tell later whether the file changed.
std::optional<NoteFileText> readNoteFile(const QString &path, DiskStamp *stamp = nullptr);
std::optional<QString> readNoteTextFile(const QString &path);
// Writes N.txt atomically in `encoding` when every character fits, else in
// UTF-8 (*used, optional, says which, set on success); false with *error on
// failure. A path that is a link leading out of its folder is refused
// ("Unable to write to <path>"): the note is not written elsewhere.
// *stamp (optional) gets the file as written.
bool writeNoteTextFile(const QString &path, const QString &text, TextEncoding encoding,
    QString *error = nullptr, TextEncoding *used = nullptr, DiskStamp *stamp = nullptr);
// Writes N.txt atomically in UTF-8; false with *error on failure.
bool writeNoteTextFile(const QString &path, const QString &text, QString *error = nullptr);
