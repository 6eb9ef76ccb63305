/*
 * Builds a note's two file paths in the notes folder and classifies the note by which of those
 * files exist. The text file wins over the locked file when both are present, and only the text
 * file's first bytes are read, to spot the to-do marker.
 */
#include "core/notes/note_kind.h"

#include "core/io/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString noteTextPath(const QString &notesPath, const QString &name)
{
    return QDir(notesPath).filePath(name + QStringLiteral(".txt"));
}

QString noteLockedPath(const QString &notesPath, const QString &name)
{
    return QDir(notesPath).filePath(name + QStringLiteral(".qmk"));
}

bool startsWithToDoMarker(const QByteArray &head)
{
    const QByteArray marker(ToDoMarker);
    if (!head.startsWith(marker))
        return false;
    if (head.size() == marker.size())
        return true;
    const char next = head.at(marker.size());
    return next == '\r' || next == '\n' || next == '\0';
}

NoteKind noteKind(const QString &notesPath, const QString &name)
{
    QFile text(noteTextPath(notesPath, name));
    if (QFileInfo(text).isFile()) {
        // Only the first line matters; a note of any size is not read whole.
        if (openRegularFile(text) && startsWithToDoMarker(text.read(sizeof(ToDoMarker))))
            return NoteKind::ToDo;
        // A text file that cannot be opened still counts as Plain.
        return NoteKind::Plain;
    }
    if (QFileInfo(noteLockedPath(notesPath, name)).isFile())
        return NoteKind::Locked;
    return NoteKind::NoFile;
}
