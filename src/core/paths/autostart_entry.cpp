/*
 * Writes, checks and removes the per-user XDG autostart desktop entry that starts the program at
 * log-in. desktopExecArgument puts one program path into an Exec value in two layers: the Exec
 * quoting first, then the string escapes that every value gets. desktopExecArguments undoes the
 * two layers in the reverse order. writeAutostartEntry writes the entry atomically under the
 * current id name, then deletes an entry under the older name only when its Name line is ours.
 * refreshAutostartEntry rewrites only when an entry of ours carries the old name or runs a program
 * that no longer exists.
 */
#include "core/paths/autostart_entry.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// What the entry of an earlier version was called.
const QString OldFileName = QStringLiteral("quillmere.desktop");

// The string escapes every desktop entry value has.
QString escapeString(const QString &text)
{
    // Only the backslash and the three control characters are escaped, each character once, so the
    // text backslash-n becomes "\\n", which unescapeString reads back as a backslash and an n, not
    // a newline.
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeString(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash as the last character has nothing after it to escape and is kept as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // The ++i consumes the escape's second character, so the loop moves past both.
        const QChar next = text[++i];
        switch (next.unicode()) {
        // "\s" is accepted on reading though escapeString never writes it.
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default: // not a string escape: left for the Exec rules
            out += c;
            out += next;
        }
    }
    return out;
}

// The Exec value of an entry's [Desktop Entry] group; null when none.
QString execValue(const QByteArray &entry)
{
    // inMain tells whether the current line lies in the [Desktop Entry] group; every group header
    // resets it, so an Exec key under any other group is ignored.
    bool inMain = false;
    for (const QByteArray &raw : entry.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inMain = line == "[Desktop Entry]";
            continue;
        }
        // "Exec[de]=" or "ExecX=" match the prefix but are skipped, because what follows "Exec"
        // must start with '=' after spaces; the first Exec found wins.
        if (inMain && line.startsWith("Exec")) {
            const QByteArray rest = line.mid(4).trimmed();
            if (rest.startsWith('='))
                return QString::fromUtf8(rest.mid(1).trimmed());
        }
    }
    // A null QString, which desktopExecArguments turns into an empty list.
    return {};
}

bool isOurs(const QByteArray &entry)
{
    // The whole line must match, at the start of the file or after a newline, so "Name=Quillmere
    // Beta" or a Name[de] line does not make an entry ours.
    return entry.contains("\nName=Quillmere\n") || entry.startsWith("Name=Quillmere\n");
}

bool runsAnExistingProgram(const QByteArray &entry)
{
    const QStringList arguments = desktopExecArguments(execValue(entry));
    // An entry with no Exec, or one whose quotes do not close, counts as running nothing, so
    // refresh writes it again.
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.first();
    // A bare name is looked up on the PATH; a name with a slash must be an existing executable
    // file.
    if (!program.contains(u'/'))
        return !QStandardPaths::findExecutable(program).isEmpty();
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

QByteArray readSmallFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    // Only the first 64 KiB are read, and the entry is judged on that part; *ok reports only
    // whether the file opened.
    return *ok ? file.read(64 * 1024) : QByteArray();
}

} // namespace

QString desktopExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return escapeString(quoted);
}

QStringList desktopExecArguments(const QString &value)
{
    // The string escapes are undone first, the reverse of desktopExecArgument, so "\\\\" reaches
    // the quoting rules as "\\".
    const QString exec = unescapeString(value);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Inside quotes a backslash takes the next character literally; a backslash that ends
            // the value falls through and is kept.
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        // Unquoted spaces and tabs end an argument; inArgument is false after the first one, so a
        // run of them adds no empty arguments.
        if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        // A quote can open in the middle of an argument, so a"b c" is the single argument "ab c".
        if (c == u'"') {
            quoted = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            if (exec[++i] == u'%')
                current += u'%';
            // a field code: the launcher's to fill, nothing of the program's
        } else {
            current += c;
        }
    }
    // A quote that never closes makes the whole value fail.
    if (quoted)
        return {};
    if (inArgument && !current.isEmpty())
        arguments << current;
    return arguments;
}

QString autostartFileName()
{
    return QLatin1String(DesktopEntryId) + QStringLiteral(".desktop");
}

QByteArray autostartEntryText(const QString &program)
{
    QByteArray out;
    out += "[Desktop Entry]\n";
    out += "Type=Application\n";
    out += "Name=Quillmere\n";
    out += "Comment=Tabbed notes, to-do lists and reminders, called up from the system tray\n";
    out += "Comment[de]=Notizen mit Reitern, Aufgabenlisten und Erinnerungen, aus dem Infobereich "
           "aufgerufen\n";
    // Exec holds only the quoted program, with no arguments and no field codes.
    out += "Exec=" + desktopExecArgument(program).toUtf8() + "\n";
    out += "Icon=quillmere\n";
    out += "Terminal=false\n";
    out += "X-GNOME-Autostart-enabled=true\n";
    return out;
}

QString autostartFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

bool removeAutostartEntry(const QString &folder, QString *error)
{
    // Both names are tried in turn, and a missing file counts as removed; the first file that
    // cannot be deleted stops the loop, so the other name is then not looked at.
    for (const QString &name : { autostartFileName(), OldFileName }) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path) || QFile::remove(path))
            continue;
        if (error)
            *error = QStringLiteral("Unable to delete %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool writeAutostartEntry(const QString &folder, const QString &program, QString *error)
{
    // When the folder cannot be made, the error names the entry file that would have been written
    // there.
    if (!makePrivateFolder(folder)) {
        if (error)
            *error = unableToWriteText(QDir(folder).filePath(autostartFileName()));
        return false;
    }
    // The new entry is written before the old one is deleted, so a failed write leaves the old
    // entry in place.
    if (!writeFileAtomically(QDir(folder).filePath(autostartFileName()), autostartEntryText(program), error))
        return false;
    // The entry of the older name would start the program a second time.
    const QString old = QDir(folder).filePath(OldFileName);
    bool read = false;
    // The old-name file is deleted only when its first 64 KiB read as ours; a file that cannot be
    // opened reads as empty and is kept.
    if (QFileInfo::exists(old) && isOurs(readSmallFile(old, &read)) && !QFile::remove(old)) {
        if (error)
            *error = QStringLiteral("Unable to delete %1").arg(QDir::toNativeSeparators(old));
        return false;
    }
    return true;
}

bool hasAutostartEntry(const QString &folder)
{
    // Either name counts, and whoever wrote it; the content is not read.
    return QFileInfo::exists(QDir(folder).filePath(autostartFileName()))
        || QFileInfo::exists(QDir(folder).filePath(OldFileName));
}

QString refreshAutostartEntry(const QString &folder, const QString &program)
{
    bool stale = false;
    for (const QString &name : { autostartFileName(), OldFileName }) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path))
            continue;
        bool read = false;
        const QByteArray entry = readSmallFile(path, &read);
        // A file that cannot be read, or is someone else's, is left alone.
        if (!read || !isOurs(entry))
            continue;
        // The old name is stale even when its program still exists; under the current name only a
        // missing program makes it stale.
        if (name == OldFileName || !runsAnExistingProgram(entry))
            stale = true;
    }
    if (!stale)
        return {};
    QString error;
    // The rewrite also deletes the old-name entry once the current one is written.
    if (!writeAutostartEntry(folder, program, &error))
        return error;
    return {};
}
