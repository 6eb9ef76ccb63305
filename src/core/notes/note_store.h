#pragma once

#include "notes/note_kind.h"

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
    };

    static constexpr int FindTabsDepthLimit = 12;
    static QString listFileName() { return QStringLiteral("Tabs.ini"); }
    static QString firstNoteName() { return QStringLiteral("New Note 0"); }

    NoteStore() = default;

    // Opens the store of a program folder: renames an old "Tabs" folder to
    // "Notes", looks for the list file (FindTabsFile) when Notes/ has none,
    // creates the folder and loads or creates the list.
    void open(const QString &programFolder);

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

    // Rewrites Tabs.ini from the list.
    bool saveList(QString *error = nullptr) const;
    // Appends names that other code created (import, capture) without
    // rewriting the list file; false when a name is already taken.
    bool appendName(const QString &name);

    // Quick creation: appends the next free default name; returns it.
    QString createQuick();
    // Named creation; false (nothing changed) when the name is taken.
    bool createNamed(const QString &name);

    enum class RenameResult
    {
        Renamed,
        Clash
    };
    // Renames the note at index to newName: floating windows and the
    // FTabs.ini section follow, N.txt is renamed unless only the case of A-Z
    // changes, the list is rewritten and the first reminder retitled.
    RenameResult rename(int index, const QString &newName);

    // Deletes the note at index: its floating windows and FTabs.ini section,
    // its N.txt (N.qmk stays: a locked note is refused earlier), the entry.
    // False when it is the last note or the index is out of range.
    bool remove(int index);

    // Replaces the order with the given names (the same set, reordered).
    void setOrder(const QStringList &names);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

private:
    QString m_notesPath;
    QStringList m_names;
    Hooks m_hooks;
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

// Reads a list file; names that hold a forbidden character are dropped (the
// program never makes such a name, and one from a damaged file could point
// outside the notes folder). A name with a control character is kept: the
// program no longer makes one, but a tab in a file name is real here, and
// dropping the name would hide its note. Empty when the file is missing or
// holds no name.
QStringList readNoteList(const QString &path);
