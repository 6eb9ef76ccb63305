#pragma once

#include "core/settings/settings_keys.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The built-in data file key (29 ASCII letters and digits), also the default
// of the DataFileKey setting. Data files are exchangeable only between copies
// that scramble with the same key.
inline constexpr auto &kDefaultDataFileKey = BuiltInDataFileKey;

// The error a file that is not a container (or was scrambled with another
// key) gives.
inline constexpr char kInvalidFileFormat[] = "Invalid file format.";

// ScrambledFile: named values in one scrambled file, addressed by section and key
// like an ini file, the values being arbitrary bytes.
//
// The file is a sequence of records: an 80-byte header (magic 274 as a
// little-endian int32, section and key names in 36-byte fields, NUL-ended
// unless full, value length as a little-endian int32) and the value bytes.
// Header and value are each scrambled on their own (Scramble). Names are
// compared without case; the key "$test" (exactly so) finds the first value
// of a section, whatever its key. Names are written in UTF-8 and read by the
// text rule, each on its own, so that names written elsewhere in the legacy
// encoding read right.
//
// Unlike a container edited in place, this one indexes the records in one
// pass when it is opened, answers lookups from the index, and stages writes
// and deletes in memory; commit() then writes the whole container at once
// through a temporary file that replaces the old one. The bytes are exactly
// those that writing and deleting record by record would leave, every
// lookup costs O(1) instead of a scan, and a failure part-way never leaves a
// half-written container. Destroying the object without commit() drops the
// staged changes.
//
// Errors are values: an operation that fails sets errorString() and returns
// its default (or -1); after an error every write is refused and commit()
// fails, so a damaged or foreign file is never changed. A file whose records
// cannot all be read back whole (a header that does not unscramble to the
// magic, a negative length, a value or header cut short by the end of the
// file) gives "Invalid file format." when it is opened, and every read of
// it fails: a value cut short must never pass for the whole.
class ScrambledFile
{
public:
    static constexpr int kNameSize = 36;
    static constexpr int kHeaderSize = 80;
    static constexpr qint32 kMagic = 274;

    // An empty key means the built-in one. A missing file is an empty
    // container; commit() creates it.
    explicit ScrambledFile(const QString &fileName, const QByteArray &key = QByteArray(kDefaultDataFileKey));
    ScrambledFile(const ScrambledFile &) = delete;
    ScrambledFile &operator=(const ScrambledFile &) = delete;

    QString fileName() const { return m_fileName; }
    bool hasError() const { return !m_error.isEmpty(); }
    // The first error met; "Invalid file format." for a foreign file.
    QString errorString() const { return m_error; }
    // The file exists and is empty (a damaged one gives an error instead):
    // every data file written here holds at least its list of notes.
    bool holdsNoRecord() const { return m_exists && m_records.empty(); }

    bool valueExists(const QString &section, const QString &key);
    // Copies at most capacity bytes; the number copied, or -1 when not found.
    qint32 readData(const QString &section, const QString &key, char *buffer, qint32 capacity);
    // Replaces stream with the whole value; its length, or -1 (stream
    // untouched) when not found.
    qint32 readStream(const QString &section, const QString &key, QByteArray &stream);
    // The first 8 bytes as a little-endian double; the default when missing
    // or shorter.
    double readFloat(const QString &section, const QString &key, double defaultValue);
    // True when the first byte is 1; the default when missing or empty.
    bool readBool(const QString &section, const QString &key, bool defaultValue);
    // The value's lines (the note store's line rules), each decoded by the
    // text rule on its own, as names are; empty when missing.
    void readStrings(const QString &section, const QString &key, QStringList &list);

    // Replaces the value: the old record goes, the new one is appended. The
    // number of bytes written, or -1 when refused (a name longer than 36
    // bytes, a damaged file, an earlier error).
    qint32 writeData(const QString &section, const QString &key, qint32 size, const char *bytes);
    qint32 writeStream(const QString &section, const QString &key, const QByteArray &stream);
    void writeFloat(const QString &section, const QString &key, double value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeStrings(const QString &section, const QString &key, const QStringList &list);
    void deleteValue(const QString &section, const QString &key);

    // Writes the staged changes (creates the file when it did not exist).
    bool commit();

    // XORs bytes 1 to length-1 with the key, cycling from its first byte;
    // byte 0 stays. Doing it twice restores the buffer.
    static void Scramble(char *buffer, qsizetype length, const QByteArray &key);

private:
    struct Record
    {
        QString section;
        QString key;
        qint64 offset = -1; // header position in the file on disk; -1 when staged
        qint32 length = 0; // value length in the header
        QByteArray staged; // value of a record not yet on disk, unscrambled
        bool alive = true;
    };

    void scan();
    qsizetype locate(const QString &section, const QString &key);
    bool readValue(qsizetype index, QByteArray &value);
    bool checkWritable(const QString &section, const QString &key);
    void removeRecord(qsizetype index);
    void addToIndex(qsizetype index);
    bool writeRecords(QIODevice &out, std::vector<qint64> &offsets);
    void setError(const QString &message);
    static QString indexKey(const QString &section, const QString &key);

    QString m_fileName;
    QByteArray m_key;
    QFile m_file;
    bool m_exists = false;
    bool m_dirty = false;
    QString m_error;
    std::vector<Record> m_records; // in file order; deleted ones stay, not alive
    QHash<QString, QList<qsizetype>> m_index; // live records by folded names
};
