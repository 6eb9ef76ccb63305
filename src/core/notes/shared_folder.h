#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a notes folder that other programs write to (a sync engine, another
// copy of this program, quillmere-tool) needs: knowing whether a file is
// still the one that was read, merging a list changed on both sides, and
// naming the notes a conflict leaves behind.

// A file as it was read: what stat says, and a hash of its bytes. The
// stat fields tell at no cost that nothing changed; the hash tells a file
// written again with the same bytes (a sync engine touching it) from a new
// text.
struct DiskStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // status change: moves and writes set it, no program can
    quint64 inode = 0;
    size_t hash = 0;

    bool sameStat(const DiskStamp &other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs
            && changedNs == other.changedNs && inode == other.inode;
    }
};

size_t hashOfBytes(const QByteArray &bytes);
// What stat says of path now, without a hash.
DiskStamp statStamp(const QString &path);
// The stamp of a file just read (or written) with these bytes.
DiskStamp stampOfBytes(const QString &path, const QByteArray &bytes);

enum class DiskChange
{
    Same, // the bytes are those that were read (or the file is still missing)
    Changed, // other bytes, or a file where there was none
    Gone, // it was there and is not now
};
// Compares path with what was read from it; the file is read and hashed only
// when stat differs. *now (optional) gets the current stamp.
DiskChange compareWithDisk(const DiskStamp &known, const QString &path, DiskStamp *now = nullptr);

// The three-way merge of the note list: `base` is the list as this program
// last read or wrote it, `ours` the list in memory now, `theirs` the list
// file as it is on disk now.
//  - Names added on either side are in the result; one added by them stands
//    after the name it follows in their list.
//  - A name deleted by them goes only when its note has no file left
//    (fileGone); otherwise it stays and is in `keptDeleted`.
//  - A name deleted here stays deleted.
//  - The order is theirs when only they reordered, else ours.
// Names compare as note names do (A to Z folded).
struct ListMerge
{
    QStringList names;
    QStringList added; // by them, now in names
    QStringList removed; // by them, now gone from names
    QStringList keptDeleted; // deleted by them, kept for their file
};
ListMerge mergeNoteLists(const QStringList &base, const QStringList &ours, const QStringList &theirs,
    const std::function<bool(const QString &)> &fileGone);

// "Name (conflict machine yyyy-mm-dd hh-mm)": the note a save makes of the
// text typed here when the note's file was changed elsewhere meanwhile; " 2",
// " 3" ... follow when that is taken. Characters a name may not hold are left
// out of the machine's name.
QString conflictNoteName(const QString &name, const QString &machine, const QDateTime &localTime,
    const std::function<bool(const QString &)> &taken);

// A copy a sync engine left beside a file it could not merge: Syncthing's
// "Name.sync-conflict-20261217-101500-ABCDEFG.txt", "Name (conflicted copy
// 2026-12-17 101500).txt", "Name (Someone's conflicted copy 2026-12-17).txt",
// "Name_conflict-20261217-101500.txt", "Name (Conflict 2026-12-17).txt" and
// the like. For a note file (.txt, .qmk) or a list file (Tabs*.ini).
struct ConflictCopy
{
    QString original; // the note's name, or the list file's name
    QString from; // what the engine put in the name: a time, a device
    bool isList = false;
};
std::optional<ConflictCopy> parseConflictCopy(const QString &fileName);
