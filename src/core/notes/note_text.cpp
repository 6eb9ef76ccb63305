/*
 * Converts a note's text between the editor's form and file bytes through the shared line codec,
 * and reads and writes N.txt files. Reading takes the whole file, keeps the detected encoding for
 * a later write and can stamp the bytes read; writing refuses a path whose link leads out of its
 * folder, encodes in the requested encoding or UTF-8, and replaces the file atomically. Byte
 * buffers holding note text are wiped once used.
 */
#include "core/notes/note_text.h"
#include "core/notes/shared_folder.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/private_files.h"
#include "core/locking/secure_wipe.h"
#include "core/text/lines.h"

NoteFileText decodeNoteFileBytes(const QByteArray &bytes)
{
    LineFileFormat format;
    NoteFileText note;
    // The encoding found while decoding comes back through format and is kept with the text, so a
    // later write can reuse it.
    note.text = decodeJoinedLines(bytes, &format, true);
    note.encoding = format.encoding;
    return note;
}

QString noteTextFromFileBytes(const QByteArray &bytes)
{
    return decodeNoteFileBytes(bytes).text;
}

QByteArray noteFileBytesFromText(const QString &text, TextEncoding encoding, TextEncoding *used)
{
    // Empty text gives an empty file with no line end; *used reports the requested encoding as it
    // was asked.
    if (text.isEmpty()) {
        if (used)
            *used = encoding;
        return {};
    }
    // A U+FEFF in front is written as the character it is: in UTF-8 that is
    // the mark the file had.
    return encodeJoinedLines(text, LineFileFormat { encoding, false }, used);
}

QByteArray noteFileBytesFromText(const QString &text)
{
    return noteFileBytesFromText(text, TextEncoding::Utf8);
}

std::optional<NoteFileText> readNoteFile(const QString &path, DiskStamp *stamp)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    if (stamp)
        *stamp = stampOfBytes(path, *bytes);
    NoteFileText note = decodeNoteFileBytes(*bytes);
    secureWipe(*bytes);
    return note;
}

std::optional<QString> readNoteTextFile(const QString &path)
{
    auto note = readNoteFile(path);
    if (!note)
        return std::nullopt;
    return std::move(note->text);
}

bool writeNoteTextFile(const QString &path, const QString &text, TextEncoding encoding, QString *error,
    TextEncoding *used, DiskStamp *stamp)
{
    TextEncoding written = encoding;
    if (linksOutsideItsFolder(path)) {
        if (error)
            *error = unableToWriteText(path);
        return false;
    }
    QByteArray bytes = noteFileBytesFromText(text, encoding, &written);
    const bool ok = writeFileAtomically(path, bytes, error);
    // Stamped from the bytes just written, before they are wiped.
    if (ok && stamp)
        *stamp = stampOfBytes(path, bytes);
    // The note may be one unlocked for a while: its bytes do not stay behind
    // in freed memory.
    secureWipe(bytes);
    if (!ok)
        return false;
    if (used)
        *used = written;
    return true;
}

bool writeNoteTextFile(const QString &path, const QString &text, QString *error)
{
    return writeNoteTextFile(path, text, TextEncoding::Utf8, error);
}
