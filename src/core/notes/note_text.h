#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A note's text in the editor has "\n" line breaks; on disk every line,
// the last one too, ends in CR LF. These convert between the two so that
// text read and written again comes back unchanged.
QString noteTextFromFileBytes(const QByteArray &bytes);
QByteArray noteFileBytesFromText(const QString &text);

// Reads N.txt; nullopt when it does not exist or cannot be read.
std::optional<QString> readNoteTextFile(const QString &path);
// Writes N.txt atomically; false with *error on failure.
bool writeNoteTextFile(const QString &path, const QString &text, QString *error = nullptr);
