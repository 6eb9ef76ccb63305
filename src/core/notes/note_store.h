#pragma once

#include "core/notes/note_kind.h"
#include "core/notes/shared_folder.h"
#include "core/text/lines.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The notes folder and the ordered note list (Tabs.ini): what every window
// reaches notes through. Operations that change the list rewrite Tabs.ini at
// once. The windows' part of an operation (floating windows, reminders, the
// FTabs.ini section) runs through hooks so that the store stays free of them.
class NoteStore
{
public:
    // The calls a rename or a delete makes into the rest of the program.
    struct Hooks
    {
        // A rename from old to new: floating windows, the FTabs.ini section,
        // the first reminder titled with the old name.
        std::function<void(const QString &oldName, const QString &newName)> renameFloatingWindows;
        std::function<void(const QString &oldName, const QString &newName)> renameFloatSection;
        std::function<void(const QString &oldName, const QString &newName)> retitleReminder;
        // A delete: the note's floating windows and its FTabs.ini section.
        std::function<void(const QString &name)> destroyFloatingWindows;
        std::function<void(const QString &name)> eraseFloatSection;
        // A note whose text is held here unsaved: a deletion made elsewhere
        // does not take it from the list.
        std::function<bool(const QString &name)> noteInUse;
    };

    static constexpr int FindTabsDepthLimit = 12;
    static QString listFileName() { return QStringLiteral("Tabs.ini"); }
    static QString firstNoteName() { return QStringLiteral("New Note 0"); }

    NoteStore() = default;

    // Opens the store of a program folder: renames an old "Tabs" folder to
    // "Notes", looks for the list file (FindTabsFile) when Notes/ has none,
    // creates the folder and loads or creates the list.
    //
    // A list file is never written over when it could not be read. When the
    // list cannot be read, or names none of the note files while the folder
    // holds some, or is missing while the folder holds note files, the list
    // is rebuilt from the note files (noteNamesFromFiles); an unreadable or
    // damaged file is first moved aside as "Tabs.ini.damaged" (then
    // "-2", "-3" ..., never over an earlier one). When it cannot be moved, the
    // rebuilt list is used but not saved: saveList tries to move the file
    // aside again each time, and refuses until that succeeds or the file is
    // gone. A missing or empty list with no note files starts with
    // firstNoteName(). Notes missing from a list that names an existing note
    // are not added while the list read cleanly (readNoteList); one that did
    // not and lacks notes of the folder is moved aside in the same way and
    // completed: its names in their order (less those with a control
    // character that name no file: the damage's), then the notes it lacked,
    // in name order.
    void open(const QString &programFolder);
    // Opens a notes folder chosen by the user (or the tool): the same, less
    // the older layout's move and the search for a list file elsewhere.
    // Beside a running program (the tool), sweepLeftovers is false: a
    // temporary file there may be that program's save under way.
    void openFolder(const QString &notesFolder, bool sweepLeftovers = true);
    // What open() found wrong and did about it, worded for the user; empty
    // when the list was read as it was. The window shows it once.
    const QString &openNotice() const { return m_openNotice; }

    const QString &notesPath() const { return m_notesPath; }
    const QStringList &noteList() const { return m_names; }
    int count() const { return int(m_names.size()); }
    QString nameAt(int index) const { return m_names.value(index); }
    int indexOf(const QString &name) const; // folded A-Z, -1 when absent
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    bool containsExactly(const QString &name) const { return m_names.contains(name); }

    QString textPath(const QString &name) const { return noteTextPath(m_notesPath, name); }
    QString lockedPath(const QString &name) const { return noteLockedPath(m_notesPath, name); }
    NoteKind kind(const QString &name) const { return noteKind(m_notesPath, name); }

    // Rewrites Tabs.ini from the list, in the encoding it was read in when
    // every name fits, else in UTF-8. Refused while a list file that could
    // not be read or was damaged cannot be moved aside (see open()).
    //
    // The list file may have been changed by another program since it was
    // last read or written here (a sync engine, another copy, the tool): it
    // is then merged first (mergeFromDisk), never written over unseen.
    bool saveList(QString *error = nullptr);

    // Reads the list file again when it changed on disk since it was last
    // read or written here, and merges it into the list (mergeNoteLists).
    // Nothing when it did not change, or was removed (the next write puts it
    // back), or cannot be read (it is not written over while so: the next
    // write tries again). Returns what the merge did.
    ListMerge mergeFromDisk();
    // Note files of the folder that the list lacks and that were not there
    // when the folder was first looked at here (a sync engine delivered a
    // file before its list): appended to the list in memory, in name order,
    // and returned; they reach the file with its next rewrite. The first
    // call only looks: what was unlisted then was left so by the user.
    QStringList listArrivedFiles();
    // Appends names that other code created (import, capture) without
    // rewriting the list file; false when a name is already taken.
    bool appendName(const QString &name);

    // The operations below that change the list rewrite Tabs.ini at once.
    // When that fails the change stays in memory (it reaches the file with
    // the next rewrite, at the latest when the program ends) and listError()
    // says why; it is empty after a rewrite that succeeded.
    const QString &listError() const { return m_listError; }

    // Quick creation: appends the next free default name; returns it.
    QString createQuick();
    // Named creation; false (nothing changed) when the name is taken.
    bool createNamed(const QString &name);
    // Lists a note whose file was just written under newName right after
    // the note `beside` (at the end when that is gone); false when taken.
    bool listBeside(const QString &beside, const QString &newName);
    // Why a note could never be saved under the name, worded for the user;
    // empty when it can. A control or forbidden character; or a name the
    // file system refuses for N.txt or for the save's temporary name beside
    // it (one too long in bytes, such as 250 "é"), found by trying a file of
    // that name. A new note's name is asked before it is created; a rename
    // makes the same check.
    QString nameRefusal(const QString &name) const;

    enum class RenameResult
    {
        Renamed,
        Clash, // the name is taken: by a note in the list, or by a file in the notes folder
        Failed, // refused or not possible; *error says why
    };
    // Renames the note at index to newName, all or nothing. The note's files
    // go first: N.txt, and N.qmk when there is one (never over an existing
    // file; a change of case only renames them too). A note without a file
    // first gets an empty N.txt under the new name, so that a name the file
    // system refuses is found out before anything changes. Then Tabs.ini is
    // rewritten (the files get their old names back when that fails), and
    // only then do the note's kept versions (NoteHistory), the floating
    // windows, the FTabs.ini section and the first reminder follow; versions
    // that cannot be moved leave listError() set, the rename stands. On Clash or Failed nothing changed and
    // *error says why
    // ("Unable to write to <path>" for a file that could not be written).
    RenameResult rename(int index, const QString &newName, QString *error = nullptr);

    // Deletes the note at index: its floating windows and FTabs.ini section,
    // its N.txt (N.qmk stays: a locked note is refused earlier), its kept
    // versions (NoteHistory), the entry.
    // False when it is the last note or the index is out of range.
    bool remove(int index);

    // Replaces the order with the given names (the same set, reordered).
    void setOrder(const QStringList &names);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

private:
    void rebuildList(
        const QString &listPath, bool listPresent, bool listReadable, const QStringList &fromFiles);
    bool completeList(const QString &listPath);
    void finishRebuild(const QString &listPath, bool listPresent, QStringList notice);
    bool namesAnyNoteFile() const;
    bool setDamagedListAside(QString *keptAs, QString *error) const;
    void rewriteList();
    void rememberListFile(const QString &listPath);
    bool noteIsGone(const QString &name) const;
    // A new note's name may have versions left by a note whose history
    // could not be removed or moved: they are not the new note's past.
    QString dropOrphanHistory(const QString &name) const;

    QString m_notesPath;
    QStringList m_names;
    // The list as last read from or written to the file, and the file then:
    // what a change on disk is merged against.
    QStringList m_listOnDisk;
    DiskStamp m_listStamp;
    bool m_filesSeen = false;
    QSet<QString> m_unlistedFiles; // folded names
    QStringList m_pendingDeletes; // deleted elsewhere, kept while their file is there
    LineFileFormat m_listFormat;
    Hooks m_hooks;
    QString m_openNotice;
    QString m_listError;
    QString m_historyError; // told with the next list write
    // A list file that could not be read or was damaged and is still in the
    // list's place: it must be moved aside before the list is written.
    // saveList() clears it once that is done, hence mutable.
    mutable QString m_damagedListPath;
};

// The folder that holds the last list file met in a depth-first search from
// folder, the folder itself first; empty when none. Folders whose names begin
// with "." are skipped, links are not followed, and the search stops
// depthLimit levels below the start.
QString findTabsFile(const QString &folder, int depthLimit = NoteStore::FindTabsDepthLimit);

// The list file's path in a folder, matching "Tabs.ini" without regard to case
// so that a list made on a case-blind system is found; folder/Tabs.ini when
// there is none.
QString tabsFilePath(const QString &folder);

// Reads a list file; blank lines are skipped, and names that hold a
// forbidden character are dropped (the program never makes such a name, and
// one from a damaged file could point outside the notes folder). A name with a control character is kept: the
// program no longer makes one, but a tab in a file name is real here, and
// dropping the name would hide its note. Empty when the file is missing or
// holds no name.
// *readable is false when the file is missing or cannot be read; *format
// (optional) gets the file's encoding, for writing it back. *clean (optional)
// is false when the file holds what the program never writes there: a NUL
// (the text ends at it), a line dropped for a forbidden character, a name
// with a control character; names may have been lost with the damage.
QStringList readNoteList(
    const QString &path, bool *readable = nullptr, LineFileFormat *format = nullptr, bool *clean = nullptr);

// The note names that the files of a notes folder give: every N.txt and N.qmk
// (a note with both once), names with a forbidden character left out (as in
// readNoteList), in name order: code-point order with the letters A to Z
// compared as lower case. Of names equal under that folding (A.txt and a.txt)
// only the first in plain code-point order is taken, as a list holds a name
// once; the other file stays where it is.
QStringList noteNamesFromFiles(const QString &folder);
