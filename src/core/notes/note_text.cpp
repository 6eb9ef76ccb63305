#include "notes/note_text.h"

#include "io/atomic_write.h"
#include "text/lines.h"

QString noteTextFromFileBytes(const QByteArray &bytes)
{
    return splitTextLines(bytes).join(QLatin1Char('\n'));
}

QByteArray noteFileBytesFromText(const QString &text)
{
    if (text.isEmpty())
        return {};
    return joinTextLines(text.split(QLatin1Char('\n')));
}

std::optional<QString> readNoteTextFile(const QString &path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return noteTextFromFileBytes(*bytes);
}

bool writeNoteTextFile(const QString &path, const QString &text, QString *error)
{
    return writeFileAtomically(path, noteFileBytesFromText(text), error);
}
