// The .qmx container: any file opens and lists without a crash; a partial
// read is a prefix of the whole value; a write to a container that could not
// be read whole is refused and leaves the file's bytes as they were; one that
// succeeds keeps every value it did not touch.
#include "fuzz_check.h"

#include "core/exchange/data_file.h"
#include "core/exchange/note_exchange.h"

#include <QFile>

namespace {

const QString kContent = QStringLiteral("Content");

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeInput(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

struct Snapshot
{
    QStringList names;
    QList<QByteArray> contents;
    bool operator==(const Snapshot &) const = default;
};

Snapshot readAll(ScrambledFile &data)
{
    Snapshot s;
    data.readStrings(QString::fromLatin1(kTabsSection), QString::fromLatin1(kTabsKey), s.names);
    for (const QString &name : s.names) {
        QByteArray whole;
        const qint32 size = data.readStream(name, kContent, whole);
        char head[16];
        const qint32 n = data.readData(name, kContent, head, qint32(sizeof head));
        if (size >= 0 && n >= 0) {
            FUZZ_CHECK(n <= qint32(sizeof head) && n <= size);
            FUZZ_CHECK(QByteArray(head, n) == whole.left(n));
        }
        data.valueExists(name, QStringLiteral("$test"));
        data.readFloat(name, QStringLiteral("Modified"), 0);
        s.contents.append(whole);
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    const bool tryWrite = (in.byte() & 7) == 0;
    const QByteArray bytes = in.rest();
    const QString path = fuzzScratchDir() + QStringLiteral("/in.qmx");
    writeInput(path, bytes);

    const DataFileListing listing = listNoteNamesInFile(path);
    if (!listing.ok())
        FUZZ_CHECK(listing.rows.isEmpty());

    ScrambledFile file(path);
    const Snapshot before = readAll(file);
    if (listing.ok()) {
        QStringList listed;
        for (const NoteRow &row : listing.rows)
            listed.append(row.name);
        FUZZ_CHECK(listed == before.names);
    }

    // Writes hit the disk: only now and then, to keep the run fast.
    if (tryWrite) {
        const QByteArray value = bytes.left(64);
        const bool staged = file.writeStream(QStringLiteral("Fuzz"), QStringLiteral("Value"), value) >= 0;
        if (!staged || !file.commit()) {
            FUZZ_CHECK(fileBytes(path) == bytes);
        } else {
            ScrambledFile reread(path);
            FUZZ_CHECK(!reread.hasError());
            QByteArray back;
            FUZZ_CHECK(
                reread.readStream(QStringLiteral("Fuzz"), QStringLiteral("Value"), back) == value.size());
            FUZZ_CHECK(back == value);
            if (!before.names.contains(QStringLiteral("Fuzz"), Qt::CaseInsensitive))
                FUZZ_CHECK(readAll(reread) == before);
        }
    }
    QFile::remove(path);
    FUZZ_CHECK(fuzzScratchEntries().isEmpty());
    return 0;
}
