#pragma once

#include <QString>
#include <QStringList>

// The notes unlocked with autolock and not locked again yet, by name only,
// one a line in the notes folder's file ".autolock" (the leading dot keeps
// it out of the list-file search). A note is marked before its plain file is
// written and unmarked once it is locked again, so a note that a kill or a
// crash left plain is known at the next start. The file holds no text of a
// note and no password; it is removed when no note is marked.
class AutolockMarks
{
public:
    explicit AutolockMarks(const QString &notesPath);

    static QString fileName() { return QStringLiteral(".autolock"); }
    QString path() const { return m_path; }

    // The marked names, in the order marked; none when the file is missing
    // or cannot be read.
    QStringList names() const;
    bool contains(const QString &name) const { return names().contains(name); }
    // False with *error when the file could not be written.
    bool add(const QString &name, QString *error = nullptr);
    // True when the name is not marked afterwards.
    bool remove(const QString &name, QString *error = nullptr);
    // The marked notes still stored plain among listed; a mark whose note
    // is locked again, gone or no longer listed is dropped.
    QStringList notesLeftPlain(const QStringList &listed);

private:
    bool write(const QStringList &names, QString *error);

    QString m_path;
};
