#include "core/notes/note_store.h"
#include "core/io/file_messages.h"

#include "core/history/note_history.h"
#include "core/io/atomic_write.h"
#include "core/io/leftover_files.h"
#include "core/io/private_files.h"
#include "core/notes/note_names.h"
#include "core/text/lines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

bool isListFileName(const QString &fileName)
{
    return fileName.compare(NoteStore::listFileName(), Qt::CaseInsensitive) == 0;
}

// Whether anything, even a dangling link, sits at the path.
bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void searchTabsFile(const QString &folder, int depthLeft, QString *found)
{
    const QDir dir(folder);
    // Files first: a list file in this folder is met before any below it.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files)
        if (isListFileName(f.fileName()))
            *found = dir.absolutePath();
    if (depthLeft <= 0)
        return;
    const QFileInfoList subfolders
        = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &sub : subfolders) {
        // Links are not followed: they could lead in circles or far away.
        if (sub.fileName().startsWith(QLatin1Char('.')) || sub.isSymLink())
            continue;
        searchTabsFile(sub.absoluteFilePath(), depthLeft - 1, found);
    }
}

} // namespace

QString findTabsFile(const QString &folder, int depthLimit)
{
    QString found;
    searchTabsFile(QDir(folder).absolutePath(), depthLimit, &found);
    return found;
}

QString tabsFilePath(const QString &folder)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(NoteStore::listFileName());
    if (QFileInfo(exact).isFile())
        return exact;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files)
        if (isListFileName(f.fileName()))
            return f.absoluteFilePath();
    return exact;
}

QStringList readNoteList(const QString &path, bool *readable, LineFileFormat *format, bool *clean)
{
    QStringList names;
    if (format)
        *format = {};
    if (clean)
        *clean = true;
    const auto bytes = readWholeFile(path);
    if (readable)
        *readable = bytes.has_value();
    if (!bytes)
        return names;
    // The program writes no NUL, no forbidden and no control character into
    // the list: one there is a sign that names may have been lost with it.
    bool damaged = bytes->contains('\0');
    // A name listed again (or again but for case, which is the same file)
    // would give two tabs over one file, whose saves overwrite each other:
    // the first stands, and the list counts as damaged.
    QSet<QString> seen;
    // A blank line names no note: taken as one, it would be saved as a
    // hidden ".txt".
    for (const QString &name : splitTextLines(*bytes, format)) {
        if (name.isEmpty())
            continue;
        if (!hasNoForbiddenNameCharacter(name)) {
            damaged = true;
            continue;
        }
        damaged = damaged || !hasOnlyAllowedNameCharacters(name);
        const QString folded = foldNoteNameCase(name);
        if (seen.contains(folded)) {
            damaged = true;
            continue;
        }
        seen.insert(folded);
        names.append(name);
    }
    if (clean)
        *clean = !damaged;
    return names;
}

QStringList noteNamesFromFiles(const QString &folder)
{
    const QDir dir(folder);
    // Case-sensitive: a note's files end in exactly ".txt" or ".qmk". Matched
    // by hand: name filters would compile a regular expression engine.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QList<std::pair<QString, QString>> keyed; // folded name, name
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".txt")) && !file.endsWith(QLatin1String(".qmk")))
            continue;
        const QString name = file.chopped(4);
        if (hasNoForbiddenNameCharacter(name))
            keyed.append({ foldNoteNameCase(name), name });
    }
    std::sort(keyed.begin(), keyed.end());
    QStringList names;
    for (qsizetype i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i].first != keyed[i - 1].first)
            names.append(keyed[i].second);
    return names;
}

void NoteStore::open(const QString &programFolder)
{
    QDir program(programFolder);
    // An older layout kept the notes in "Tabs"; move them over once.
    if (program.exists(QStringLiteral("Tabs")) && !program.exists(QStringLiteral("Notes")))
        program.rename(QStringLiteral("Tabs"), QStringLiteral("Notes"));

    QString notesPath = program.absoluteFilePath(QStringLiteral("Notes"));
    // A list that is there but cannot be read (a folder in its place, say)
    // is this folder's damaged list, not a reason to look elsewhere.
    if (!entryExists(tabsFilePath(notesPath))) {
        const QString found = findTabsFile(program.absolutePath());
        if (!found.isEmpty())
            notesPath = found;
    }
    openFolder(notesPath);
}

void NoteStore::openFolder(const QString &notesFolder, bool sweepLeftovers)
{
    m_notesPath = QDir(notesFolder).absolutePath();
    makePrivateFolder(m_notesPath);
    // What a kill between the write and the rename of a save left behind.
    if (sweepLeftovers)
        removeLeftoverTemporaryFiles(m_notesPath);
    // What a kill between placing a locked file and wiping the note's plain
    // versions left behind.
    NoteHistory(m_notesPath).wipeLockedNotes();

    m_openNotice.clear();
    m_damagedListPath.clear();
    const QString listPath = tabsFilePath(m_notesPath);
    const bool listPresent = entryExists(listPath);
    bool listReadable = false;
    bool listClean = true;
    m_names = readNoteList(listPath, &listReadable, &m_listFormat, &listClean);
    m_listOnDisk.clear();
    m_listStamp = {};
    m_pendingDeletes.clear();
    m_filesSeen = false;
    if (listReadable)
        rememberListFile(listPath);
    // Signs of damage: a list that names none of the notes whose files are
    // there, or one that did not read cleanly and lacks some of them. A list
    // of notes never saved yet, in a folder without note files, is read as
    // it is, and so is a clean list that leaves notes out. The folder is only
    // listed when the list names no file or did not read cleanly, which keeps
    // an ordinary start quick.
    const bool unreadable = listPresent && !listReadable;
    if (unreadable || !namesAnyNoteFile()) {
        const QStringList fromFiles = noteNamesFromFiles(m_notesPath);
        if (unreadable || !fromFiles.isEmpty()) {
            rebuildList(listPath, listPresent, listReadable, fromFiles);
            return;
        }
    }
    if (!listClean && completeList(listPath))
        return;
    if (m_names.isEmpty()) {
        // A missing list, or one that names no note: start with one note.
        m_names = QStringList { firstNoteName() };
        saveList();
    }
}

bool NoteStore::namesAnyNoteFile() const
{
    for (const QString &name : m_names)
        if (entryExists(textPath(name)) || entryExists(lockedPath(name)))
            return true;
    return false;
}

bool NoteStore::completeList(const QString &listPath)
{
    const QStringList fromFiles = noteNamesFromFiles(m_notesPath);
    QStringList missing;
    for (const QString &name : fromFiles)
        if (indexOfNoteName(m_names, name) < 0)
            missing.append(name);
    if (missing.isEmpty())
        return false;
    // The names that are no damage keep their order: those with a file, and
    // those without one that the program could have made (a note never
    // saved). A control character is the damage's, unless a file bears it.
    QStringList kept;
    for (const QString &name : std::as_const(m_names))
        if (hasOnlyAllowedNameCharacters(name) || entryExists(textPath(name))
            || entryExists(lockedPath(name)))
            kept.append(name);
    m_names = kept + missing;

    QStringList notice;
    notice << QStringLiteral("The list of notes %1 could not be read cleanly and does not name every note "
                             "in its folder, so it seems damaged.")
                  .arg(shown(listPath));
    notice << (missing.size() == 1
            ? QStringLiteral("The note it did not name was added at its end: %1.").arg(missing.first())
            : QStringLiteral("The %1 notes it did not name were added at its end, in name order.")
                  .arg(missing.size()));
    finishRebuild(listPath, true, notice);
    return true;
}

void NoteStore::rebuildList(
    const QString &listPath, bool listPresent, bool listReadable, const QStringList &fromFiles)
{
    m_names = fromFiles.isEmpty() ? QStringList { firstNoteName() } : fromFiles;

    QStringList notice;
    if (!listPresent)
        notice << QStringLiteral("The list of notes %1 was missing.").arg(shown(listPath));
    else if (!listReadable)
        notice << QStringLiteral("The list of notes %1 could not be read.").arg(shown(listPath));
    else
        notice << QStringLiteral("The list of notes %1 does not name any of the notes in its folder, "
                                 "so it seems damaged.")
                      .arg(shown(listPath));
    if (fromFiles.isEmpty())
        notice << QStringLiteral("The list was started again with one new note.");
    else
        notice << QStringLiteral("The list was rebuilt from the note files in %1, in name order.")
                      .arg(shown(m_notesPath));
    finishRebuild(listPath, listPresent, notice);
}

// Moves the old list aside (when there is one) and saves the new one; the
// notice, with what became of both, is told once after the start.
void NoteStore::finishRebuild(const QString &listPath, bool listPresent, QStringList notice)
{
    bool canSave = true;
    if (listPresent) {
        m_damagedListPath = listPath;
        QString keptAs, error;
        if (setDamagedListAside(&keptAs, &error)) {
            notice << QStringLiteral("The old file was kept as %1.").arg(shown(keptAs));
        } else {
            canSave = false;
            notice << QStringLiteral(
                "The old file could not be moved aside (%1), so it is not written over: "
                "changes to the list of notes cannot be saved until you move or delete it.")
                          .arg(error);
        }
    }
    QString error;
    if (canSave && !saveList(&error))
        notice << QStringLiteral("The new list could not be saved: %1.").arg(error);
    m_openNotice = notice.join(QLatin1Char(' '));
}

// Moves the file at m_damagedListPath to the first free name of
// "<name>.damaged", "<name>.damaged-2" ...; true when it was moved or is gone.
bool NoteStore::setDamagedListAside(QString *keptAs, QString *error) const
{
    if (m_damagedListPath.isEmpty())
        return true;
    if (!entryExists(m_damagedListPath)) {
        m_damagedListPath.clear();
        return true;
    }
    const QString base = m_damagedListPath + QStringLiteral(".damaged");
    QString target = base;
    for (int n = 2; entryExists(target); ++n)
        target = base + QStringLiteral("-%1").arg(n);
    // QFile::rename never replaces an existing file.
    QFile damaged(m_damagedListPath);
    if (!damaged.rename(target)) {
        if (error)
            *error = damaged.errorString();
        return false;
    }
    if (keptAs)
        *keptAs = target;
    m_damagedListPath.clear();
    return true;
}

int NoteStore::indexOf(const QString &name) const
{
    return int(indexOfNoteName(m_names, name));
}

void NoteStore::rememberListFile(const QString &listPath)
{
    auto bytes = readWholeFile(listPath);
    m_listStamp = bytes ? stampOfBytes(listPath, *bytes) : statStamp(listPath);
    m_listOnDisk = m_names;
}

bool NoteStore::noteIsGone(const QString &name) const
{
    if (m_hooks.noteInUse && m_hooks.noteInUse(name))
        return false;
    return !entryExists(textPath(name)) && !entryExists(lockedPath(name));
}

ListMerge NoteStore::mergeFromDisk()
{
    const QString listPath = tabsFilePath(m_notesPath);
    DiskStamp now;
    if (!m_damagedListPath.isEmpty() || compareWithDisk(m_listStamp, listPath, &now) != DiskChange::Changed)
        return {};
    bool readable = false;
    LineFileFormat format;
    const QStringList theirs = readNoteList(listPath, &readable, &format);
    if (!readable)
        return {};
    auto fileGone = [this](const QString &name) { return noteIsGone(name); };
    ListMerge merge = mergeNoteLists(m_listOnDisk, m_names, theirs, fileGone);
    // Names deleted elsewhere whose files stayed wait for their files to go.
    for (const QString &name : std::as_const(merge.keptDeleted))
        if (indexOfNoteName(m_pendingDeletes, name) < 0)
            m_pendingDeletes.append(name);
    if (!merge.names.isEmpty())
        m_names = merge.names;
    m_listFormat = format;
    m_listOnDisk = theirs;
    m_listStamp = now;
    return merge;
}

QStringList NoteStore::listArrivedFiles()
{
    const QStringList files = noteNamesFromFiles(m_notesPath);
    QStringList arrived;
    QSet<QString> unlisted;
    for (const QString &name : files) {
        if (indexOfNoteName(m_names, name) >= 0)
            continue;
        const QString key = foldNoteNameCase(name);
        unlisted.insert(key);
        if (m_filesSeen && !m_unlistedFiles.contains(key))
            arrived.append(name);
    }
    m_filesSeen = true;
    m_unlistedFiles = unlisted;
    for (const QString &name : std::as_const(arrived))
        m_unlistedFiles.remove(foldNoteNameCase(name));
    m_names += arrived;
    // A deletion made elsewhere completes once the note's files are gone.
    for (qsizetype i = m_pendingDeletes.size() - 1; i >= 0; --i) {
        const QString &name = m_pendingDeletes[i];
        if (!noteIsGone(name))
            continue;
        const qsizetype at = indexOfNoteName(m_names, name);
        if (at >= 0 && m_names.size() > 1)
            m_names.removeAt(at);
        m_pendingDeletes.removeAt(i);
    }
    return arrived;
}

bool NoteStore::saveList(QString *error)
{
    QString reason;
    if (!setDamagedListAside(nullptr, &reason)) {
        if (error)
            *error = QStringLiteral("%1 is not written over: it could not be read as a list of notes "
                                    "and cannot be moved aside (%2).")
                         .arg(shown(m_damagedListPath), reason);
        return false;
    }
    // The list, like the notes, is not written through a link to elsewhere.
    const QString listPath = tabsFilePath(m_notesPath);
    if (linksOutsideItsFolder(listPath)) {
        if (error)
            *error = unableToWriteText(shown(listPath));
        return false;
    }
    mergeFromDisk();
    if (!writeTextLines(listPath, m_names, error, m_listFormat))
        return false;
    rememberListFile(listPath);
    return true;
}

QString NoteStore::dropOrphanHistory(const QString &name) const
{
    QString error;
    NoteHistory(m_notesPath).remove(name, &error);
    return error;
}

bool NoteStore::appendName(const QString &name)
{
    if (contains(name))
        return false;
    // A file of that name already there (delivered by a sync engine, left
    // unlisted) owns the versions beside it.
    if (!entryExists(textPath(name)) && !entryExists(lockedPath(name)))
        m_historyError = dropOrphanHistory(name);
    m_names.append(name);
    return true;
}

void NoteStore::rewriteList()
{
    QString error;
    m_listError = saveList(&error) ? QString() : error;
    // What could not be done to a history is told once, with the list's news.
    if (m_listError.isEmpty())
        m_listError = m_historyError;
    m_historyError.clear();
}

QString NoteStore::createQuick()
{
    const QString name = nextFreeDefaultName(m_names);
    m_historyError = dropOrphanHistory(name);
    m_names.append(name);
    rewriteList();
    return name;
}

bool NoteStore::listBeside(const QString &beside, const QString &newName)
{
    if (contains(newName))
        return false;
    const int at = indexOf(beside);
    m_names.insert(at < 0 ? m_names.size() : at + 1, newName);
    rewriteList();
    return true;
}

bool NoteStore::createNamed(const QString &name)
{
    if (!appendName(name))
        return false;
    rewriteList();
    return true;
}

namespace {

// A note file renamed by a rename in progress, to be given its name back
// when a later step fails.
struct FileMove
{
    QString from;
    QString to;
};

// Gives the files their old names back, newest first; the paths that kept
// the new name, if any.
QStringList undoMoves(const QList<FileMove> &moves)
{
    QStringList stuck;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (!QFile::rename(it->to, it->from))
            stuck << shown(it->to);
    return stuck;
}

// Saving a note over its file first links the new content under the file's
// name plus ".XXXXXX" (QSaveFile's temporary name): a name too long for that
// could be renamed to, but the note could never be saved again. Tried with a
// named file of that length (a QTemporaryFile may be nameless here).
bool canTakeSaveName(const QString &path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString probePath = path
            + QStringLiteral(".%1").arg(
                QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'));
        QFile probe(probePath);
        if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            probe.close();
            probe.remove();
            return true;
        }
        if (!entryExists(probePath))
            return false;
    }
    return false;
}

QString unableToWrite(const QString &path)
{
    return unableToWriteText(shown(path));
}

QString forbiddenCharactersText()
{
    return QStringLiteral("A Note name cannot contain control characters or any of these: %1")
        .arg(forbiddenNoteNameCharacters());
}

} // namespace

QString NoteStore::nameRefusal(const QString &name) const
{
    if (!hasOnlyAllowedNameCharacters(name))
        return forbiddenCharactersText();
    if (!canTakeSaveName(textPath(name)))
        return unableToWrite(textPath(name));
    return {};
}

NoteStore::RenameResult NoteStore::rename(int index, const QString &newName, QString *error)
{
    const auto refuse = [error](RenameResult result, const QString &why) {
        if (error)
            *error = why;
        return result;
    };
    if (index < 0 || index >= m_names.size())
        return refuse(
            RenameResult::Failed, QStringLiteral("There is no note at place %1 of the list.").arg(index));
    // The window checks this already; a name with a separator would move
    // the note's file out of the notes folder.
    if (!hasOnlyAllowedNameCharacters(newName))
        return refuse(RenameResult::Failed, forbiddenCharactersText());
    const QString oldName = m_names[index];
    const bool onlyCaseDiffers = sameNoteName(oldName, newName);
    if (!onlyCaseDiffers && contains(newName))
        return refuse(RenameResult::Clash, QStringLiteral("A Note with that name already exists."));

    QList<FileMove> moves;
    QString created; // the empty file made for a note that had none
    // The text file follows the name. On a case-blind file system a change of
    // case alone would need no rename, but here file names keep their case:
    // without the rename the note would be looked for under a name that has
    // no file.
    if (oldName != newName) {
        const QList<FileMove> files { { textPath(oldName), textPath(newName) },
            { lockedPath(oldName), lockedPath(newName) } };
        for (const FileMove &f : files) {
            // Never over a file of another note, listed or not. On a
            // case-blind system the target of a change of case is the
            // note's own file.
            if (entryExists(f.to) && !(entryExists(f.from) && QFileInfo(f.from) == QFileInfo(f.to)))
                return refuse(
                    RenameResult::Clash, QStringLiteral("A file named %1 already exists.").arg(shown(f.to)));
        }
        if (const QString why = nameRefusal(newName); !why.isEmpty())
            return refuse(RenameResult::Failed, why);
        for (const FileMove &f : files) {
            if (!entryExists(f.from))
                continue;
            if (!QFile::rename(f.from, f.to)) {
                QString why = unableToWrite(f.to);
                const QStringList stuck = undoMoves(moves);
                if (!stuck.isEmpty())
                    why += QStringLiteral("; these files kept the new name: %1")
                               .arg(stuck.join(QStringLiteral(", ")));
                return refuse(RenameResult::Failed, why);
            }
            moves.append(f);
        }
        if (moves.isEmpty()) {
            created = textPath(newName);
            QString why;
            if (!writeFileAtomically(created, QByteArray(), &why))
                return refuse(RenameResult::Failed, why);
        }
    }

    m_names[index] = newName;
    QString why;
    if (!saveList(&why)) {
        m_names[index] = oldName;
        const QStringList stuck = undoMoves(moves);
        if (!stuck.isEmpty())
            why += QStringLiteral("; these files kept the new name: %1")
                       .arg(stuck.join(QStringLiteral(", ")));
        if (!created.isEmpty() && !QFile::remove(created))
            why += QStringLiteral("; the empty file %1 could not be removed").arg(shown(created));
        return refuse(RenameResult::Failed, why);
    }
    m_listError.clear();
    // The versions follow the note. A move that fails leaves them under the
    // old name, where no note reaches them; the next note of that name
    // starts afresh (see dropOrphanHistory), and the rename itself stands.
    QString historyError;
    if (!NoteHistory(m_notesPath).rename(oldName, newName, &historyError))
        m_listError = historyError;

    if (m_hooks.renameFloatingWindows)
        m_hooks.renameFloatingWindows(oldName, newName);
    if (m_hooks.renameFloatSection)
        m_hooks.renameFloatSection(oldName, newName);
    if (m_hooks.retitleReminder)
        m_hooks.retitleReminder(oldName, newName);
    return RenameResult::Renamed;
}

bool NoteStore::remove(int index)
{
    if (m_names.size() <= 1 || index < 0 || index >= m_names.size())
        return false;
    const QString name = m_names[index];
    if (m_hooks.destroyFloatingWindows)
        m_hooks.destroyFloatingWindows(name);
    if (m_hooks.eraseFloatSection)
        m_hooks.eraseFloatSection(name);
    QFile::remove(textPath(name));
    NoteHistory(m_notesPath).remove(name, &m_historyError);
    m_names.removeAt(index);
    rewriteList();
    return true;
}

void NoteStore::setOrder(const QStringList &names)
{
    m_names = names;
    rewriteList();
}
