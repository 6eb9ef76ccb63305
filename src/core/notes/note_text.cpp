#include "core/notes/note_text.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/private_files.h"
#include "core/text/lines.h"

NoteFileText decodeNoteFileBytes(const QByteArray &bytes)
{
    LineFileFormat format;
    NoteFileText note;
    note.text = splitTextLines(bytes, &format).join(QLatin1Char('\n'));
    if (format.byteOrderMark)
        note.text.prepend(QChar(0xFEFF));
    note.encoding = format.encoding;
    return note;
}

QString noteTextFromFileBytes(const QByteArray &bytes)
{
    return decodeNoteFileBytes(bytes).text;
}

QByteArray noteFileBytesFromText(const QString &text, TextEncoding encoding, TextEncoding *used)
{
    if (text.isEmpty()) {
        if (used)
            *used = encoding;
        return {};
    }
    // A U+FEFF in front is written as the character it is: in UTF-8 that is
    // the mark the file had.
    return joinTextLines(text.split(QLatin1Char('\n')), LineFileFormat { encoding, false }, used);
}

QByteArray noteFileBytesFromText(const QString &text)
{
    return noteFileBytesFromText(text, TextEncoding::Utf8);
}

std::optional<NoteFileText> readNoteFile(const QString &path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return decodeNoteFileBytes(*bytes);
}

std::optional<QString> readNoteTextFile(const QString &path)
{
    auto note = readNoteFile(path);
    if (!note)
        return std::nullopt;
    return std::move(note->text);
}

bool writeNoteTextFile(
    const QString &path, const QString &text, TextEncoding encoding, QString *error, TextEncoding *used)
{
    TextEncoding written = encoding;
    if (linksOutsideItsFolder(path)) {
        if (error)
            *error = unableToWriteText(path);
        return false;
    }
    if (!writeFileAtomically(path, noteFileBytesFromText(text, encoding, &written), error))
        return false;
    if (used)
        *used = written;
    return true;
}

bool writeNoteTextFile(const QString &path, const QString &text, QString *error)
{
    return writeNoteTextFile(path, text, TextEncoding::Utf8, error);
}
