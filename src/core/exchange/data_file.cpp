/*
 * Keeps a scrambled container of section/key records in memory on top of its file: the constructor
 * opens it read-only and scan() walks its headers once, recording names, offset and length and
 * indexing each record by case-folded names. Reads go through locate() and readValue(), which
 * returns a staged value or unscrambles bytes from disk. Writes and deletes only mark records dead
 * and append staged ones; commit() copies live on-disk records verbatim and writes staged ones
 * freshly scrambled into a QSaveFile, then rebuilds the records and index with new offsets.
 */
#include "core/exchange/data_file.h"
#include "core/io/file_messages.h"

#include "core/io/atomic_write.h"
#include "core/text/lines.h"
#include "core/text/text_codec.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Only this exact spelling selects the first-of-section lookup in locate(); any other key goes
// through the index.
const QString kTestKey = QStringLiteral("$test");

// A name field: the bytes before the first NUL, or all of them, decoded by
// the text rule on their own (a file written elsewhere holds legacy names).
QString readName(const char *field)
{
    const void *nul = std::memchr(field, 0, ScrambledFile::kNameSize);
    const qsizetype size = nul ? static_cast<const char *>(nul) - field : ScrambledFile::kNameSize;
    return decodeText(QByteArray(field, size)).text;
}

// Same layout scan() reads: magic at 0, section at 4, key at 40, length at 76; the zero fill
// NUL-ends shorter names. Only names checkWritable measured with the same encoding reach here.
QByteArray makeHeader(const QByteArray &section, const QByteArray &key, qint32 length)
{
    QByteArray header(ScrambledFile::kHeaderSize, '\0');
    qToLittleEndian<qint32>(ScrambledFile::kMagic, header.data());
    std::memcpy(header.data() + 4, section.constData(), size_t(section.size()));
    std::memcpy(header.data() + 4 + ScrambledFile::kNameSize, key.constData(), size_t(key.size()));
    qToLittleEndian<qint32>(length, header.data() + 76);
    return header;
}

} // namespace

void ScrambledFile::Scramble(char *buffer, qsizetype length, const QByteArray &key)
{
    const qsizetype keySize = key.size();
    // An empty key leaves the buffer as it is; the constructor never stores one, falling back to
    // the built-in key.
    if (keySize == 0)
        return;
    const char *k = key.constData();
    qsizetype j = 0;
    // Starting at 1 leaves byte 0 unchanged while the key still starts at its first byte: byte 1
    // is XORed with k[0], byte 2 with k[1], and so on.
    for (qsizetype i = 1; i < length; ++i) {
        buffer[i] ^= k[j];
        if (++j == keySize)
            j = 0;
    }
}

ScrambledFile::ScrambledFile(const QString &fileName, const QByteArray &key)
    : m_fileName(fileName)
    , m_key(key.isEmpty() ? QByteArray(kDefaultDataFileKey) : key)
    , m_file(fileName)
{
    // A missing file is left unopened and unscanned; it holds no records until commit() creates
    // it.
    m_exists = m_file.exists();
    if (!m_exists)
        return;
    if (!m_file.open(QIODevice::ReadOnly)) {
        setError(unableToReadText(fileName));
        return;
    }
    scan();
}

void ScrambledFile::setError(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

QString ScrambledFile::indexKey(const QString &section, const QString &key)
{
    // The NUL between the folded names keeps pairs such as ("ab","c") and ("a","bc") apart; names
    // holding a NUL are refused for writing.
    return section.toCaseFolded() + QChar(0) + key.toCaseFolded();
}

void ScrambledFile::scan()
{
    const qint64 size = m_file.size();
    qint64 pos = 0;
    char header[kHeaderSize];
    // Each turn reads one header at pos and jumps over its value, so a well-formed file ends with
    // pos equal to its size.
    while (pos < size) {
        if (size - pos < kHeaderSize) {
            // A fragment too short for a header: the file was cut.
            setError(QString::fromLatin1(kInvalidFileFormat));
            return;
        }
        if (!m_file.seek(pos) || m_file.read(header, kHeaderSize) != kHeaderSize) {
            setError(unableToReadText(m_fileName));
            return;
        }
        // The header is unscrambled on its own, the key restarting at its byte 1, before magic and
        // length are read.
        Scramble(header, kHeaderSize, m_key);
        const qint32 length = qFromLittleEndian<qint32>(header + 76);
        // A header that does not unscramble to the magic, or a value longer
        // than what is left of the file: not a container, or one cut short.
        // Either way a value read from it could be a fragment that passes
        // for the whole, so nothing is read from the file at all.
        if (qFromLittleEndian<qint32>(header) != kMagic || length < 0 || length > size - pos - kHeaderSize) {
            setError(QString::fromLatin1(kInvalidFileFormat));
            return;
        }
        Record r;
        r.section = readName(header + 4);
        r.key = readName(header + 4 + kNameSize);
        r.offset = pos;
        r.length = length;
        m_records.push_back(std::move(r));
        addToIndex(qsizetype(m_records.size()) - 1);
        pos += kHeaderSize + length;
    }
}

void ScrambledFile::addToIndex(qsizetype index)
{
    const Record &r = m_records[size_t(index)];
    m_index[indexKey(r.section, r.key)].append(index);
}

qsizetype ScrambledFile::locate(const QString &section, const QString &key)
{
    if (hasError())
        return -1;
    qsizetype found = -1;
    // The probe key scans records in file order and ignores key names, so it finds the first live
    // record of the section, staged ones included.
    if (key == kTestKey) {
        const QString folded = section.toCaseFolded();
        for (size_t i = 0; i < m_records.size() && found < 0; ++i)
            if (m_records[i].alive && m_records[i].section.toCaseFolded() == folded)
                found = qsizetype(i);
    } else {
        const auto it = m_index.constFind(indexKey(section, key));
        if (it != m_index.constEnd() && !it->isEmpty())
            found = it->first();
    }
    return found;
}

bool ScrambledFile::readValue(qsizetype index, QByteArray &value)
{
    const Record &r = m_records[size_t(index)];
    // A staged record has no file position; its value is still in memory, unscrambled.
    if (r.offset < 0) {
        value = r.staged;
        return true;
    }
    value.resize(r.length);
    if (!m_file.seek(r.offset + kHeaderSize) || m_file.read(value.data(), r.length) != r.length) {
        setError(unableToReadText(m_fileName));
        value.clear();
        return false;
    }
    // The value is unscrambled on its own, the key restarting at its byte 1 and the value's byte 0
    // staying as stored.
    Scramble(value.data(), value.size(), m_key);
    return true;
}

bool ScrambledFile::valueExists(const QString &section, const QString &key)
{
    return locate(section, key) >= 0;
}

qint32 ScrambledFile::readData(const QString &section, const QString &key, char *buffer, qint32 capacity)
{
    const qsizetype i = locate(section, key);
    QByteArray value;
    if (i < 0 || !readValue(i, value))
        return -1;
    // The copy is capped at capacity, a negative capacity counting as 0; with 0 nothing is copied
    // but 0 is returned for a found value.
    const qint32 n = qint32(std::clamp<qsizetype>(value.size(), 0, std::max<qint32>(capacity, 0)));
    if (n > 0)
        std::memcpy(buffer, value.constData(), size_t(n));
    return n;
}

qint32 ScrambledFile::readStream(const QString &section, const QString &key, QByteArray &stream)
{
    const qsizetype i = locate(section, key);
    QByteArray value;
    if (i < 0 || !readValue(i, value))
        return -1;
    stream = value;
    return qint32(stream.size());
}

double ScrambledFile::readFloat(const QString &section, const QString &key, double defaultValue)
{
    QByteArray value;
    // A value under 8 bytes, or a missing one (-1), gives the default; bytes after the first 8 are
    // ignored.
    if (readStream(section, key, value) < 8)
        return defaultValue;
    return std::bit_cast<double>(qFromLittleEndian<quint64>(value.constData()));
}

bool ScrambledFile::readBool(const QString &section, const QString &key, bool defaultValue)
{
    QByteArray value;
    if (readStream(section, key, value) < 1)
        return defaultValue;
    return value.at(0) == 1;
}

void ScrambledFile::readStrings(const QString &section, const QString &key, QStringList &list)
{
    list.clear();
    QByteArray value;
    if (readStream(section, key, value) < 0)
        return;
    // Each line on its own: the lines are names, and a name must read as the
    // same text as the record headers that carry it, whose names are decoded
    // one by one.
    const QList<QByteArray> lines = splitLines(value);
    list.reserve(lines.size());
    for (const QByteArray &line : lines)
        list.append(decodeText(line).text);
}

bool ScrambledFile::checkWritable(const QString &section, const QString &key)
{
    if (hasError())
        return false;
    // Both names get the same tests; a NUL would end the name field early and the name would read
    // back shorter.
    for (const QString &name : { section, key }) {
        if (name.contains(QChar(0))) {
            setError(QStringLiteral("The name \"%1\" holds a NUL character and cannot be stored.").arg(name));
            return false;
        }
        // Names are written in UTF-8.
        if (encodeSystemText(name).size() > kNameSize) {
            setError(QStringLiteral("The name \"%1\" is longer than %2 bytes and cannot be stored.")
                         .arg(name)
                         .arg(kNameSize));
            return false;
        }
    }
    return true;
}

void ScrambledFile::removeRecord(qsizetype index)
{
    Record &r = m_records[size_t(index)];
    // The record stays in m_records so stored indexes stay valid; commit() skips dead records and
    // drops them afterwards.
    r.alive = false;
    r.staged.clear();
    auto it = m_index.find(indexKey(r.section, r.key));
    if (it != m_index.end()) {
        it->removeOne(index);
        if (it->isEmpty())
            m_index.erase(it);
    }
    m_dirty = true;
}

void ScrambledFile::deleteValue(const QString &section, const QString &key)
{
    if (hasError())
        return;
    const qsizetype i = locate(section, key);
    if (i >= 0)
        removeRecord(i);
}

qint32 ScrambledFile::writeData(const QString &section, const QString &key, qint32 size, const char *bytes)
{
    if (size < 0 || !checkWritable(section, key))
        return -1;
    // The old value goes first; the new record is appended at the end of m_records and of its
    // index entry.
    deleteValue(section, key);
    Record r;
    r.section = section;
    r.key = key;
    r.length = size;
    r.staged = QByteArray(bytes, size);
    m_records.push_back(std::move(r));
    addToIndex(qsizetype(m_records.size()) - 1);
    m_dirty = true;
    return size;
}

qint32 ScrambledFile::writeStream(const QString &section, const QString &key, const QByteArray &stream)
{
    // The header's length field is a 32-bit int, so larger values cannot be described.
    if (stream.size() > std::numeric_limits<qint32>::max()) {
        setError(QStringLiteral("A value of %1 bytes is too large for a data file.").arg(stream.size()));
        return -1;
    }
    return writeData(section, key, qint32(stream.size()), stream.constData());
}

void ScrambledFile::writeFloat(const QString &section, const QString &key, double value)
{
    char bytes[8];
    qToLittleEndian<quint64>(std::bit_cast<quint64>(value), bytes);
    writeData(section, key, 8, bytes);
}

void ScrambledFile::writeBool(const QString &section, const QString &key, bool value)
{
    const char byte = value ? 1 : 0;
    writeData(section, key, 1, &byte);
}

void ScrambledFile::writeStrings(const QString &section, const QString &key, const QStringList &list)
{
    writeStream(section, key, joinTextLines(list));
}

bool ScrambledFile::writeRecords(QIODevice &out, std::vector<qint64> &offsets)
{
    qint64 pos = 0;
    QByteArray buffer;
    // offsets collects each live record's header position in the new file, for commit() to store
    // after the replacement.
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &r = m_records[i];
        if (!r.alive)
            continue;
        offsets[i] = pos;
        if (r.offset >= 0) {
            // Unchanged records are copied as they are, still scrambled.
            if (!m_file.seek(r.offset))
                return false;
            // Copied in chunks of at most 64 KiB, header and value together.
            for (qint64 left = kHeaderSize + qint64(r.length); left > 0;) {
                buffer.resize(qsizetype(std::min<qint64>(left, 1 << 16)));
                if (m_file.read(buffer.data(), buffer.size()) != buffer.size()
                    || out.write(buffer) != buffer.size())
                    return false;
                left -= buffer.size();
            }
        } else {
            QByteArray header = makeHeader(encodeSystemText(r.section), encodeSystemText(r.key), r.length);
            Scramble(header.data(), header.size(), m_key);
            QByteArray value = r.staged;
            Scramble(value.data(), value.size(), m_key);
            if (out.write(header) != header.size() || out.write(value) != value.size())
                return false;
        }
        pos += kHeaderSize + qint64(r.length);
    }
    return true;
}

bool ScrambledFile::commit()
{
    if (hasError())
        return false;
    // An existing file with nothing staged or deleted is left untouched; a missing one is written
    // even when empty, creating it.
    if (m_exists && !m_dirty)
        return true;
    QSaveFile out(m_fileName);
    std::vector<qint64> offsets(m_records.size(), -1);
    const bool written = openAtomically(out) && writeRecords(out, offsets) && syncBeforeCommit(out);
    // The old file is closed before it is replaced: some systems refuse to
    // replace a file that is still open.
    m_file.close();
    // On failure the records keep their old offsets and the old file is reopened under them; the
    // stored error makes later lookups, writes and commits fail.
    if (!written || !out.commit()) {
        setError(unableToWriteText(m_fileName));
        if (m_exists)
            m_file.open(QIODevice::ReadOnly);
        return false;
    }
    // Only live records survive, with offsets into the new file and staged bytes dropped, since
    // readValue now reads them from disk; the index is rebuilt because positions in m_records
    // moved.
    std::vector<Record> kept;
    kept.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (!m_records[i].alive)
            continue;
        Record r = std::move(m_records[i]);
        r.offset = offsets[i];
        r.staged.clear();
        kept.push_back(std::move(r));
    }
    m_records = std::move(kept);
    m_index.clear();
    for (qsizetype i = 0; i < qsizetype(m_records.size()); ++i)
        addToIndex(i);
    m_exists = true;
    m_dirty = false;
    if (!m_file.open(QIODevice::ReadOnly)) {
        setError(unableToReadText(m_fileName));
        return false;
    }
    return true;
}
