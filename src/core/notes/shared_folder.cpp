/*
 * Supplies what is needed to notice and reconcile changes that other programs make in a notes
 * folder: a stamp of a file's metadata plus a hash of its bytes, a three-way merge of note lists,
 * and the naming and recognition of sync conflict copies. compareWithDisk trusts matching stat
 * data and reads the file only when it differs, so an untouched file costs no read. mergeNoteLists
 * compares case-folded names: a name added on disk joins, one removed on disk leaves only when its
 * file is gone, and the order comes from the side that alone reordered.
 */
#include "core/notes/shared_folder.h"

#include "core/notes/note_names.h"
#include "core/text/lines.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

size_t hashOfBytes(const QByteArray &bytes)
{
    // A fixed seed of 0, so equal bytes give equal hashes whenever they are compared.
    return qHashBits(bytes.constData(), size_t(bytes.size()), 0);
}

DiskStamp statStamp(const QString &path)
{
    DiskStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st;
    // lstat looks at the path itself: a link, a folder or anything else that is not a regular file
    // reads as missing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    // Nanoseconds since the epoch: seconds times 10^9 plus the nanosecond part, so 5 s and 20 ns
    // give 5000000020.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = quint64(st.st_ino);
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    // Without stat the times come in milliseconds and are scaled to nanoseconds; the inode keeps
    // its default.
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

DiskStamp stampOfBytes(const QString &path, const QByteArray &bytes)
{
    DiskStamp stamp = statStamp(path);
    // Stat data and hash together: the hash settles the case where the stat data differs but the
    // content may not.
    stamp.hash = hashOfBytes(bytes);
    return stamp;
}

DiskChange compareWithDisk(const DiskStamp &known, const QString &path, DiskStamp *now)
{
    DiskStamp current = statStamp(path);
    DiskChange change = DiskChange::Same;
    // A missing file is Gone only when it was known to exist; a file never seen and still absent
    // is Same.
    if (!current.exists) {
        change = known.exists ? DiskChange::Gone : DiskChange::Same;
    } else if (!known.exists) {
        change = DiskChange::Changed;
    } else if (current.sameStat(known)) {
        current.hash = known.hash;
    } else if (auto bytes = readWholeFile(path)) {
        current = stampOfBytes(path, *bytes);
        // Different stat data with the same size and hash, as when a file is rewritten with
        // identical bytes, still counts as Same.
        if (current.size != known.size || current.hash != known.hash)
            change = DiskChange::Changed;
    } else {
        // There but unreadable: not what was read.
        change = DiskChange::Changed;
    }
    if (now)
        *now = current;
    return change;
}

namespace {

QSet<QString> foldedSet(const QStringList &names)
{
    // Keys are folded with foldNoteNameCase, so names that differ only under that folding become
    // one entry.
    QSet<QString> set;
    for (const QString &name : names)
        set.insert(foldNoteNameCase(name));
    return set;
}

// The names of `list` that are in `among`, in the list's order.
QStringList keptFrom(const QStringList &list, const QSet<QString> &among)
{
    QStringList out;
    for (const QString &name : list)
        if (among.contains(foldNoteNameCase(name)))
            out.append(name);
    return out;
}

// The same, folded: for comparing orders.
QStringList foldedOrder(const QStringList &list, const QSet<QString> &among)
{
    QStringList out;
    for (const QString &name : list)
        if (const QString key = foldNoteNameCase(name); among.contains(key))
            out.append(key);
    return out;
}

// Places the names of `from` (in its order) that `into` lacks, each after
// the name that comes before it in `from`, or first when none does.
void insertMissing(QStringList &into, const QStringList &from, const QSet<QString> &wanted)
{
    // With into = [A, C] and from = [A, B, C], B's nearest predecessor A sits at 0, so B goes to
    // 1, giving [A, B, C]; a name with no placed predecessor goes first.
    QSet<QString> present = foldedSet(into);
    for (qsizetype i = 0; i < from.size(); ++i) {
        const QString key = foldNoteNameCase(from[i]);
        if (present.contains(key) || !wanted.contains(key))
            continue;
        qsizetype at = 0;
        // Walks back through from until it meets a name already in into, which becomes the anchor.
        for (qsizetype j = i - 1; j >= 0; --j) {
            const qsizetype found = indexOfNoteName(into, from[j]);
            if (found >= 0) {
                at = found + 1;
                break;
            }
        }
        into.insert(at, from[i]);
        // Marking it present stops a name repeated in from from being inserted twice and lets
        // later names anchor after it.
        present.insert(key);
    }
}

} // namespace

ListMerge mergeNoteLists(const QStringList &base, const QStringList &ours, const QStringList &theirs,
    const std::function<bool(const QString &)> &fileGone)
{
    const QSet<QString> baseSet = foldedSet(base);
    const QSet<QString> ourSet = foldedSet(ours);
    const QSet<QString> theirSet = foldedSet(theirs);

    ListMerge merge;
    // Every name of ours is wanted; a name of theirs joins only when base lacked it too, since a
    // name in base but not in ours was deleted here and stays deleted.
    QSet<QString> wanted = ourSet;
    for (const QString &name : theirs) {
        const QString key = foldNoteNameCase(name);
        if (!baseSet.contains(key) && !ourSet.contains(key)) {
            wanted.insert(key);
            merge.added.append(name);
        }
    }
    // A name in base and ours but missing from theirs was deleted on their side: it leaves only
    // when fileGone says its file is gone, and otherwise stays and is reported in keptDeleted.
    for (const QString &name : base) {
        const QString key = foldNoteNameCase(name);
        if (theirSet.contains(key) || !ourSet.contains(key))
            continue;
        if (fileGone(name)) {
            wanted.remove(key);
            merge.removed.append(name);
        } else {
            merge.keptDeleted.append(name);
        }
    }

    // Who reordered: the names both had before, in each side's order.
    const QSet<QString> common = baseSet & ourSet & theirSet;
    const QStringList baseOrder = foldedOrder(base, common);
    const bool weReordered = foldedOrder(ours, common) != baseOrder;
    const bool theyReordered = foldedOrder(theirs, common) != baseOrder;
    // Their order leads only when they alone reordered; when both sides reordered, or neither did,
    // ours leads.
    const QStringList &leader = theyReordered && !weReordered ? theirs : ours;
    const QStringList &other = &leader == &ours ? theirs : ours;

    // The leader's wanted names in its order, then the other side's wanted names it lacks, each
    // placed after its predecessor.
    merge.names = keptFrom(leader, wanted);
    insertMissing(merge.names, other, wanted);
    return merge;
}

QString conflictNoteName(const QString &name, const QString &machine, const QDateTime &localTime,
    const std::function<bool(const QString &)> &taken)
{
    // The machine name loses control and forbidden characters, so the conflict name stays a name a
    // note can have; an empty result drops the host part.
    QString host;
    for (const QChar c : machine)
        if (!isNameControlCharacter(c) && !forbiddenNoteNameCharacters().contains(c))
            host.append(c);
    host = host.trimmed();
    const QString stamp = localTime.toString(QStringLiteral("yyyy-MM-dd hh-mm"));
    const QString base = host.isEmpty() ? QStringLiteral("%1 (conflict %2)").arg(name, stamp)
                                        : QStringLiteral("%1 (conflict %2 %3)").arg(name, host, stamp);
    QString candidate = base;
    // If "N (conflict host stamp)" is taken, "N (conflict host stamp) 2" is tried, then "3", until
    // taken() says the name is free.
    for (int n = 2; taken(candidate); ++n)
        candidate = QStringLiteral("%1 %2").arg(base).arg(n);
    return candidate;
}

std::optional<ConflictCopy> parseConflictCopy(const QString &fileName)
{
    QString stem;
    bool isList = false;
    // .txt and .qmk mark a copy of a note, .ini a copy of the list, which is accepted below only
    // when its stem is Tabs.
    if (fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".qmk"), Qt::CaseInsensitive)) {
        stem = fileName.chopped(4);
    } else if (fileName.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) {
        stem = fileName.chopped(4);
        isList = true;
    } else {
        return std::nullopt;
    }
    // Each engine's mark, with what it says of the copy's origin.
    static const QRegularExpression marks[] = {
        // Syncthing
        QRegularExpression(QStringLiteral("\\.sync-conflict-(\\d{8}-\\d{6})(?:-([A-Z0-9]{7}))?$")),
        // Nextcloud, ownCloud desktop, Dropbox
        QRegularExpression(QStringLiteral(" \\(([^()]*conflicted copy[^()]*)\\)$"),
            QRegularExpression::CaseInsensitiveOption),
        // ownCloud's older clients
        QRegularExpression(QStringLiteral("_conflict-(\\d{8}-\\d{6})$")),
        // Seafile, Resilio and others: "(Conflict …)", "(SFConflict …)"
        // (case kept: this program's own "(conflict …)" notes are no copies)
        QRegularExpression(QStringLiteral(" ?\\(((?:SF)?Conflict[^()]*)\\)$")),
    };
    // Tried in order; the first mark that matches decides.
    for (const QRegularExpression &mark : marks) {
        const QRegularExpressionMatch match = mark.match(stem);
        if (!match.hasMatch())
            continue;
        ConflictCopy copy;
        copy.original = stem.left(match.capturedStart());
        // A mark with nothing before it leaves no original name, so the file is taken as no copy.
        if (copy.original.isEmpty())
            return std::nullopt;
        copy.isList = isList;
        if (isList) {
            if (copy.original.compare(QLatin1String("Tabs"), Qt::CaseInsensitive) != 0)
                return std::nullopt;
            // A list copy's original keeps the extension as the copy spelled it; a note copy's
            // original has none.
            copy.original += fileName.right(4);
        }
        QStringList from;
        // The non-empty groups the mark captured, trimmed and joined with spaces, say where the
        // copy came from.
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            if (!match.captured(i).isEmpty())
                from.append(match.captured(i).trimmed());
        copy.from = from.join(QLatin1Char(' '));
        return copy;
    }
    return std::nullopt;
}
