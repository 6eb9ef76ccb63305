/*
 * Keeps a list of note names, one per line, in a file inside the notes folder. Each change reads
 * the whole list through names(), edits it in memory and rewrites it through write(). write()
 * refuses a path that links outside its folder, and it deletes the file once the list is empty.
 * notesLeftPlain() walks the marks and drops each one whose note is not both listed and still
 * stored plain.
 */
#include "core/locking/autolock_marks.h"

#include "core/io/file_messages.h"
#include "core/io/private_files.h"
#include "core/notes/note_kind.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

AutolockMarks::AutolockMarks(const QString &notesPath)
    : m_path(QDir(notesPath).filePath(fileName()))
{
}

QStringList AutolockMarks::names() const
{
    // A missing path or a directory gives an empty list rather than a read error.
    if (!QFileInfo(m_path).isFile())
        return {};
    QStringList names = readTextLines(m_path).value_or(QStringList());
    // Blank lines and repeated names are dropped, so a name appended twice still comes back once,
    // where it first appears.
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

bool AutolockMarks::add(const QString &name, QString *error)
{
    QStringList all = names();
    // An existing mark is left alone, and success is reported without writing.
    if (all.contains(name))
        return true;
    all.append(name);
    return write(all, error);
}

bool AutolockMarks::remove(const QString &name, QString *error)
{
    QStringList all = names();
    // removeAll returns how many it removed, so zero means the name was never marked, which
    // already meets remove's promise.
    if (!all.removeAll(name))
        return true;
    return write(all, error);
}

bool AutolockMarks::write(const QStringList &names, QString *error)
{
    // Not through a link to somewhere else, as the notes are not.
    if (linksOutsideItsFolder(m_path)) {
        if (error)
            *error = unableToWriteText(m_path);
        return false;
    }
    if (!names.isEmpty())
        return writeTextLines(m_path, names, error);
    // An empty list deletes the file, and a file that is already gone also counts as success.
    if (QFile::remove(m_path) || !QFileInfo::exists(m_path))
        return true;
    if (error)
        *error = unableToWriteText(m_path);
    return false;
}

QStringList AutolockMarks::notesLeftPlain(const QStringList &listed)
{
    const QString notesPath = QFileInfo(m_path).path();
    QStringList plain;
    for (const QString &name : names()) {
        const NoteKind kind = noteKind(notesPath, name);
        // A mark survives only when its name is in listed and its note is neither locked nor
        // missing; the result of remove is not checked here.
        if (listed.contains(name) && kind != NoteKind::Locked && kind != NoteKind::NoFile)
            plain << name;
        else
            remove(name);
    }
    return plain;
}
