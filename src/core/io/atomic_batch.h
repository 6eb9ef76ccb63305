#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Many files written at once, each still atomic and durable, with the cost
// of one sync instead of one per file: every file is written to a temporary
// file beside its target ("<target>.XXXXXX", as the single-file writer names
// them, drawn from the names the start's sweep removes), the
// temporaries are synced together, then each is renamed over its target and
// the folders are synced once.
//
// A file appears under its name only whole and synced. Nothing replaces a
// target before commit(); a batch dropped uncommitted removes its temporary
// files and leaves every target as it was.
class AtomicFileBatch
{
public:
    AtomicFileBatch() = default;
    AtomicFileBatch(const AtomicFileBatch &) = delete;
    AtomicFileBatch &operator=(const AtomicFileBatch &) = delete;
    ~AtomicFileBatch();

    // Writes data to a temporary file for path. False (and *error set to
    // "Unable to write to <path>") when it could not be written whole; the
    // files added before stay in the batch.
    bool add(const QString &path, const QByteArray &data, QString *error = nullptr);

    // Syncs every file added, then renames each over its target in the order
    // added, calling placed(i) after the i-th is in place, then syncs the
    // folders. When the sync fails nothing is renamed; when a rename fails
    // the files before it stay in place and the rest are dropped. False with
    // *error set on failure.
    bool commit(QString *error = nullptr, const std::function<void(qsizetype)> &placed = {});

    // Removes the temporary files of a batch not committed.
    void discard();

    qsizetype size() const { return m_files.size(); }
    const QString &targetAt(qsizetype i) const { return m_files[i].target; }

private:
    struct Pending
    {
        QString target;
        QString temporary;
    };
    QList<Pending> m_files;
    // The targets' folders, opened before the first byte was written: the
    // file system's sync and the folders' own go through them.
    QHash<QString, int> m_folders;
    bool closeFolders(bool sync);
};
