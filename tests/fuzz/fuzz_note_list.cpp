// Opening the note list over a small notes folder: whatever Tabs.ini holds,
// and whichever note files are there, opening never crashes, never changes
// a note file, never throws a list away (one that is not used as it is
// stays as Tabs.ini.damaged, byte for byte, unless it named no note at
// all), and gives a list that is never empty, names each note once, and
// reaches a note whenever the folder holds one.
//
// The input: two bytes choose the note files of a fixed set of names (two
// bits each: none, N.txt, N.qmk, both), one byte how the list file is there,
// and the rest is the list file's bytes.
#include "fuzz_check.h"

#include "core/notes/note_names.h"
#include "core/notes/note_store.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace {

// Names that fold to one another, a non-ASCII one, the first note's own
// name, and one no list may hold (a "?"): on disk it is no note.
const QStringList kNames { QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("beta"),
    QStringLiteral("New Note 0"), QStringLiteral("Gr\u00fc\u00dfe"), QStringLiteral("a?b"),
    QStringLiteral("Tabs"), QStringLiteral(" Spaced ") };

enum ListFlags : unsigned char
{
    ListMissing = 1, // no list file at all
    ListOtherCase = 2, // "tabs.INI", as a case-blind system may have left it
    ListIsFolder = 4, // something that cannot be read in the list's place
};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool isNoteFile(const QString &notes, const QString &name)
{
    return QFileInfo(noteTextPath(notes, name)).isFile() || QFileInfo(noteLockedPath(notes, name)).isFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    const unsigned files = unsigned(in.byte()) | unsigned(in.byte()) << 8;
    const unsigned char flags = in.byte();
    const QByteArray list = in.rest();

    const QString program = fuzzScratchDir() + QStringLiteral("/program");
    QDir(program).removeRecursively();
    const QString notes = program + QStringLiteral("/Notes");
    FUZZ_CHECK(QDir().mkpath(notes));

    // Each note file holds its own name, to see that it is left as it was.
    QHash<QString, QByteArray> noteFiles;
    bool holdsNotes = false;
    for (qsizetype i = 0; i < kNames.size(); ++i) {
        const unsigned which = (files >> (2 * i)) & 3;
        const QString name = kNames[i];
        if (which & 1)
            noteFiles.insert(name + QStringLiteral(".txt"), name.toUtf8() + "\r\n");
        if (which & 2)
            noteFiles.insert(name + QStringLiteral(".qmk"), "locked " + name.toUtf8());
        if (which && hasNoForbiddenNameCharacter(name))
            holdsNotes = true;
    }
    for (auto it = noteFiles.cbegin(); it != noteFiles.cend(); ++it)
        writeBytes(notes + QLatin1Char('/') + it.key(), it.value());

    const QString listName
        = (flags & ListOtherCase) ? QStringLiteral("tabs.INI") : QStringLiteral("Tabs.ini");
    const QString listPath = notes + QLatin1Char('/') + listName;
    const bool listFile = !(flags & ListMissing) && !(flags & ListIsFolder);
    if (listFile)
        writeBytes(listPath, list);
    else if (!(flags & ListMissing))
        FUZZ_CHECK(QDir().mkpath(listPath));

    NoteStore store;
    store.open(program);
    FUZZ_CHECK(QDir(store.notesPath()) == QDir(notes));

    // Never empty, each name once (as the program compares names), and no
    // name that could lead out of the folder.
    const QStringList names = store.noteList();
    FUZZ_CHECK(!names.isEmpty());
    QSet<QString> seen;
    for (const QString &name : names) {
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(hasNoForbiddenNameCharacter(name));
        FUZZ_CHECK(!seen.contains(foldNoteNameCase(name)));
        seen.insert(foldNoteNameCase(name));
    }

    // A folder that holds notes gives a list that reaches at least one.
    if (holdsNotes) {
        bool reaches = false;
        for (const QString &name : names)
            reaches = reaches || isNoteFile(notes, name);
        FUZZ_CHECK(reaches);
    }

    // The note files are as they were.
    for (auto it = noteFiles.cbegin(); it != noteFiles.cend(); ++it)
        FUZZ_CHECK(fileBytes(notes + QLatin1Char('/') + it.key()) == it.value());

    // A list that was not used as it is was rebuilt from the files, or
    // completed with them (keeping its names of notes never saved), and says so.
    const QString damaged = listPath + QStringLiteral(".damaged");
    if (QFileInfo::exists(damaged)) {
        FUZZ_CHECK(!store.openNotice().isEmpty());
        if (listFile)
            FUZZ_CHECK(fileBytes(damaged) == list);
        for (const QString &name : names)
            FUZZ_CHECK(isNoteFile(notes, name) || hasOnlyAllowedNameCharacters(name)
                || (names.size() == 1 && name == NoteStore::firstNoteName()));
    } else if (listFile && fileBytes(listPath) != list) {
        // Written over in place only when it named no note at all.
        const QString old = fuzzScratchDir() + QStringLiteral("/old-list");
        writeBytes(old, list);
        FUZZ_CHECK(readNoteList(old).isEmpty());
    }

    // The list file in place reads back as the list in use.
    const QString written = tabsFilePath(notes);
    FUZZ_CHECK(QFileInfo(written).isFile());
    FUZZ_CHECK(readNoteList(written) == names);
    return 0;
}
