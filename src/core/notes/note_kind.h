#pragma once

#include <QString>

// What a note is, decided from its files alone, the same way everywhere.
enum class NoteKind
{
    ToDo, // N.txt whose first line is exactly "[todo]"
    Plain, // any other N.txt, an empty one included
    Locked, // no N.txt, but N.qmk
    NoFile, // neither file: a plain note with empty text
};

// The marker line that makes a text file a to-do list.
inline constexpr char ToDoMarker[] = "[todo]";

QString noteTextPath(const QString &notesPath, const QString &name);
QString noteLockedPath(const QString &notesPath, const QString &name);

NoteKind noteKind(const QString &notesPath, const QString &name);
// Whether the bytes of a text file begin with the to-do marker line.
bool startsWithToDoMarker(const QByteArray &head);

inline bool isPlainKind(NoteKind k)
{
    return k == NoteKind::Plain || k == NoteKind::NoFile;
}
