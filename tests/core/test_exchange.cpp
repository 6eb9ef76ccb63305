// Exchange data files: the scrambled container, file times, and the export
// and import of notes through it.
#include "core/exchange/data_file.h"
#include "core/exchange/file_times.h"
#include "core/exchange/note_exchange.h"
#include "core/history/note_history.h"
#include "core/locking/note_lock_steps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "test_files.h"

namespace {

// Scrambles as the format says, written out with the key counted modulo 29.
QByteArray scrambled(QByteArray b, const QByteArray &fileKey)
{
    // Byte 0 is left as it is; byte k from 1 on is XORed with key byte (k − 1) mod key length. So
    // byte 1 takes the first key byte and, with a 29-byte key, byte 30 takes it again. Header and
    // value are each scrambled from their own byte 0, so the first byte of every header and every
    // value stays plain.
    for (qsizetype k = 1; k < b.size(); ++k)
        b[k] = char(b[k] ^ fileKey[(k - 1) % fileKey.size()]);
    return b;
}

// A record header laid out from the field table.
QByteArray header(const QByteArray &section, const QByteArray &key, qint32 length,
    const QByteArray &fileKey = kDefaultDataFileKey)
{
    // An 80-byte header of zeros gets a 32-bit little-endian 274 at 0, the section name from 4 and
    // the key from 40, each in a 36-byte field, and the value length at 76. replace() swaps
    // exactly the name's bytes, so for names up to 36 bytes the header keeps its 80 bytes and
    // shorter names are followed by NULs.
    QByteArray h(80, '\0');
    qToLittleEndian<qint32>(274, h.data());
    h.replace(4, section.size(), section);
    h.replace(40, key.size(), key);
    qToLittleEndian<qint32>(length, h.data() + 76);
    return scrambled(h, fileKey);
}

// A record is its scrambled header followed by its separately scrambled value; the header's length
// is the value's size.
QByteArray expectedRecord(const QByteArray &section, const QByteArray &key, const QByteArray &value,
    const QByteArray &fileKey = kDefaultDataFileKey)
{
    return header(section, key, qint32(value.size()), fileKey) + scrambled(value, fileKey);
}

// Writes a container holding the given section, key and value triples.
void makeContainer(const QString &path, const QList<QList<QByteArray>> &records)
{
    // A failed check here only returns from this function, but QTest has recorded the failure.
    // writeStream has to report the value's full size for each record.
    ScrambledFile f(path);
    for (const auto &r : records)
        QCOMPARE(f.writeStream(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), r[2]), r[2].size());
    QVERIFY(f.commit());
}

QDateTime local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    // OLE dates and file times in these tests are compared in local time, so every expected value
    // is built with Qt::LocalTime.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

void setModified(const QString &path, const QDateTime &t)
{
    // QFile::setFileTime needs an open file, so it is opened for reading and writing first; its
    // bytes are not changed.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// Where each record of a container starts, and where the file ends.
QList<qsizetype> recordStarts(const QByteArray &container)
{
    // Walks a well-formed container record by record. Each 80-byte header is unscrambled in a copy
    // to read its length at 76, and the next record starts 80 plus that length further on. The
    // loop stops when fewer than 80 bytes are left, and the file size is appended last, so records
    // that tile the file exactly end on a start equal to its size.
    QList<qsizetype> starts;
    qsizetype pos = 0;
    while (pos + 80 <= container.size()) {
        starts.append(pos);
        QByteArray h = container.mid(pos, 80);
        ScrambledFile::Scramble(h.data(), h.size(), kDefaultDataFileKey);
        pos += 80 + qFromLittleEndian<qint32>(h.constData() + 76);
    }
    starts.append(container.size());
    return starts;
}

// A notes folder in a temporary folder.
struct NotesFixture
{
    // The folder and its files are removed when the fixture goes out of scope, so each test gets
    // notes of its own.
    QTemporaryDir dir;
    QString notes() const { return dir.path(); }
    QString path(const QString &file) const { return dir.filePath(file); }
};

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

    // A container made by the export, of every kind of note: the bytes, the
    // rows it lists and each note's file content.
    QByteArray m_container;
    QList<NoteRow> m_rows;
    // Keyed by note name. Empty has no file, and so no entry, so only three notes' contents are
    // checked against damaged copies.
    QMap<QString, QByteArray> m_contents;
    // One folder for the rows of the damage table, which are many.
    QTemporaryDir m_scratch;

private slots:
    // Runs once before any test, because damagedContainer_data needs these bytes to build its
    // rows. Locking replaces Secret.txt by Secret.qmk, so the content kept for Secret is the
    // locked bytes, and Empty is chosen for export with no file at all.
    void initTestCase()
    {
        NotesFixture n;
        writeFile(n.path("Plain.txt"), "plain text\r\n");
        writeFile(n.path("Secret.txt"), "locked text");
        QVERIFY(lockNoteFiles(n.notes(), "Secret", "pw").ok());
        writeFile(n.path("Last.txt"), "the last note");
        const QStringList names { "Plain", "Secret", "Empty", "Last" };
        QVERIFY(exportNoteFiles(n.path("x.qmx"), n.notes(), names).ok());
        m_container = readFile(n.path("x.qmx"));
        const DataFileListing listed = listNoteNamesInFile(n.path("x.qmx"));
        QVERIFY(listed.ok());
        m_rows = listed.rows;
        // completeBaseName strips the extension, so the keys are note names, the same as the
        // sections their Content values are read from later.
        for (const char *file : { "Plain.txt", "Secret.qmk", "Last.txt" })
            m_contents.insert(QFileInfo(file).completeBaseName(), readFile(n.path(file)));
    }

    // --- The container ---

    void recordLayout()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qmx");
        {
            ScrambledFile f(path);
            QCOMPARE(f.writeData("Note", "Content", 5, "hello"), 5);
            f.writeBool("Note", "Locked", true);
            QVERIFY(f.commit());
        }
        const QByteArray bytes = readFile(path);
        // Records come out in write order, and writeBool stores a single byte 1.
        QCOMPARE(bytes,
            expectedRecord("Note", "Content", "hello")
                + expectedRecord("Note", "Locked", QByteArray(1, '\1')));
        // 274 is 0x112, so its low byte, first in little-endian order, is 18.
        QCOMPARE(int(quint8(bytes[0])), 18); // low byte of the magic, never scrambled
    }

    void scrambleIsItsOwnInverse()
    {
        // Bytes 0..99 hold their own index, so each scrambled byte shows which key byte it met.
        QByteArray data(100, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i);
        QByteArray s = data;
        ScrambledFile::Scramble(s.data(), s.size(), kDefaultDataFileKey);
        QCOMPARE(s[0], data[0]);
        QCOMPARE(char(s[1] ^ data[1]), kDefaultDataFileKey[0]);
        QCOMPARE(char(s[30] ^ data[30]), kDefaultDataFileKey[0]); // the key starts over after 29
        // Scrambling again XORs each byte with the same key byte, which undoes the first pass.
        ScrambledFile::Scramble(s.data(), s.size(), kDefaultDataFileKey);
        QCOMPARE(s, data);
    }

    void missingFileIsEmptyUntilCommit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.qmx");
        // Opening a path with no file is not an error. Reads report nothing found, as -1 or the
        // given default, and leave their output as it was, except readStrings, which empties its
        // list. The file only appears at commit, as an empty file when nothing was written.
        ScrambledFile f(path);
        QVERIFY(!f.hasError());
        QVERIFY(!f.valueExists("a", "b"));
        QByteArray stream("untouched");
        QCOMPARE(f.readStream("a", "b", stream), -1);
        QCOMPARE(stream, QByteArray("untouched"));
        char buffer[4];
        QCOMPARE(f.readData("a", "b", buffer, 4), -1);
        QCOMPARE(f.readFloat("a", "b", 1.5), 1.5);
        QCOMPARE(f.readBool("a", "b", true), true);
        QStringList list { "old" };
        f.readStrings("a", "b", list);
        QVERIFY(list.isEmpty());
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.commit());
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void writingAgainMovesTheValueToTheEnd()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qmx");
        ScrambledFile f(path);
        f.writeStream("A", "x", "1");
        f.writeStream("B", "y", "22");
        QVERIFY(f.commit());
        // Names match without regard to case, so this write replaces the A/x value. Its record
        // leaves its place and a new one goes to the end, spelt as this write spells it. The
        // second commit builds on the first from the same object.
        f.writeStream("a", "X", "333"); // same pair, other case
        QVERIFY(f.commit());
        QCOMPARE(readFile(path), expectedRecord("B", "y", "22") + expectedRecord("a", "X", "333"));
        ScrambledFile again(path);
        QByteArray v;
        // The value is still found under the old spelling, and it has three bytes.
        QCOMPARE(again.readStream("A", "x", v), 3);
        QCOMPARE(v, QByteArray("333"));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("found"); // the value found, or empty for none
        // Written: Note/Modified "m", Note/Content "c", Other/Content "o".
        QTest::newRow("exact") << "Note"
                               << "Content" << QByteArray("c");
        QTest::newRow("key in other case") << "Note"
                                           << "content" << QByteArray("c");
        QTest::newRow("section in other case") << "NOTE"
                                               << "Content" << QByteArray("c");
        // "$test" in lowercase finds the first value written in the section, whatever its key,
        // here Modified's "m"; "$TEST" is looked for as an ordinary key and is not found.
        QTest::newRow("$test finds the section's first value") << "note"
                                                               << "$test" << QByteArray("m");
        QTest::newRow("$TEST is an ordinary key") << "Note"
                                                  << "$TEST" << QByteArray();
        QTest::newRow("$test of a missing section") << "None"
                                                    << "$test" << QByteArray();
        QTest::newRow("other section") << "Other"
                                       << "CONTENT" << QByteArray("o");
        // Case folding for container names covers non-ASCII letters too: ÜBER finds the section
        // written as über.
        QTest::newRow("non-ASCII letters fold too") << QString::fromUtf8("ÜBER") << "k" << QByteArray("u");
        // Names match whole; a name that is a prefix of another finds nothing.
        QTest::newRow("prefix does not match") << "Not"
                                               << "Content" << QByteArray();
    }
    void lookup()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, found);
        QTemporaryDir dir;
        makeContainer(dir.filePath("d.qmx"),
            { { "Note", "Modified", "m" }, { "Note", "Content", "c" }, { "Other", "Content", "o" },
                { "über", "k", "u" } });
        ScrambledFile f(dir.filePath("d.qmx"));
        QByteArray value;
        // With nothing found, readStream gives -1 and leaves value empty as it was; otherwise it
        // returns the byte count. No lookup sets the error state, found or not.
        QCOMPARE(f.readStream(section, key, value), found.isEmpty() ? -1 : found.size());
        QCOMPARE(value, found);
        QCOMPARE(f.valueExists(section, key), !found.isEmpty());
        QVERIFY(!f.hasError());
    }

    void nameOf36BytesFillsItsField()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qmx");
        // Both names take all 36 bytes of their fields, so no NUL ends them; the key's 36th byte
        // is an upper-case K.
        const QString section(36, 'S'), key = QString(35, 'k') + "K";
        {
            ScrambledFile f(path);
            QCOMPARE(f.writeStream(section, key, "v"), 1);
            QVERIFY(f.commit());
        }
        QCOMPARE(readFile(path), expectedRecord(section.toLatin1(), key.toLatin1(), "v"));
        ScrambledFile f(path);
        QVERIFY(f.valueExists(section, key));
        // With no NUL, the whole 36-byte field is the name, and its 35-character prefix is another
        // name.
        QVERIFY(!f.valueExists(section.left(35), key));
    }

    void longNamesAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("section of 37") << QString(37, 's') << "k";
        QTest::newRow("key of 37") << "s" << QString(37, 'k');
        // 19 characters, 38 bytes in the system encoding.
        QTest::newRow("36 bytes are not 36 letters") << QString(19, QChar(0xe9)) << "k";
        // A NUL inside would end the name early in its field, so such a name is refused too.
        QTest::newRow("NUL inside") << QString("a") + QChar(0) + "b"
                                    << "k";
    }
    void longNamesAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qmx");
        makeContainer(path, { { "keep", "k", "v" } });
        const QByteArray before = readFile(path);
        ScrambledFile f(path);
        // A refused write returns -1 and leaves the object in error, so the commit after it fails
        // and the file keeps its bytes.
        QCOMPARE(f.writeStream(section, key, "value"), -1);
        QVERIFY(f.hasError());
        QVERIFY(!f.commit());
        QCOMPARE(readFile(path), before);
    }

    void typedValues_data()
    {
        // readFloat reads only an 8-byte value, as the bits of a little-endian double, and gives
        // the default for any other size. readBool gives its default for an empty value and
        // otherwise true only when the first byte is 1.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<double>("asFloat"); // with default -1
        QTest::addColumn<int>("asBool"); // with default true: 1 or 0
        QByteArray two(8, '\0');
        qToLittleEndian<quint64>(std::bit_cast<quint64>(2.5), two.data());
        // 2.5 as a double has a low byte of 0, so the same value read as a bool is false.
        QTest::newRow("double 2.5") << two << 2.5 << 0;
        QTest::newRow("1-byte value") << QByteArray(1, '\1') << -1.0 << 1;
        QTest::newRow("7 bytes") << QByteArray(7, '\1') << -1.0 << 1;
        // Eight bytes with only the lowest one set read as the double whose bit pattern is 1, the
        // smallest positive subnormal, and as true.
        QTest::newRow("8 bytes, first is 1")
            << QByteArray(1, '\1') + QByteArray(7, '\0') << std::bit_cast<double>(quint64(1)) << 1;
        QTest::newRow("first byte 2 is false") << QByteArray(1, '\2') << -1.0 << 0;
        QTest::newRow("empty value") << QByteArray() << -1.0 << 1;
    }
    void typedValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(double, asFloat);
        QFETCH(int, asBool);
        QTemporaryDir dir;
        makeContainer(dir.filePath("d.qmx"), { { "s", "k", stored } });
        ScrambledFile g(dir.filePath("d.qmx"));
        QCOMPARE(g.readFloat("s", "k", -1), asFloat);
        QCOMPARE(int(g.readBool("s", "k", true)), asBool);
    }

    void readDataCopiesAtMostTheCapacity()
    {
        QTemporaryDir dir;
        ScrambledFile f(dir.filePath("d.qmx"));
        f.writeStream("s", "k", "abcdef");
        char buffer[8] = {};
        // At most the capacity is copied, with no terminator added; the zeroed buffer ends the
        // string after four bytes. Given room for eight, the result is the value's own six. The
        // value is read while only staged, before any commit.
        QCOMPARE(f.readData("s", "k", buffer, 4), 4);
        QCOMPARE(QByteArray(buffer), QByteArray("abcd"));
        QCOMPARE(f.readData("s", "k", buffer, 8), 6);
    }

    void stringListsUseTheLineRules()
    {
        QTemporaryDir dir;
        ScrambledFile f(dir.filePath("d.qmx"));
        f.writeStrings("s", "k", { "one", "", "three" });
        QByteArray raw;
        f.readStream("s", "k", raw);
        // Each item is followed by CR LF, the last one too, and an empty item stays as an empty
        // line.
        QCOMPARE(raw, QByteArray("one\r\n\r\nthree\r\n"));
        // On reading, CR and LF each end a line and a NUL ends the list, so the "d" after it is
        // dropped.
        f.writeStream("s", "k", QByteArray("a\rb\nc\0d", 7));
        QStringList list;
        f.readStrings("s", "k", list);
        QCOMPARE(list, (QStringList { "a", "b", "c" }));
    }

    void deletingTheFirstOfThree()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qmx");
        makeContainer(path, { { "a", "k", "first value" }, { "b", "k", "second" }, { "c", "k", "third" } });
        const qint64 before = QFileInfo(path).size();
        ScrambledFile f(path);
        // Deleting matches names without case, and deleting a pair that is absent changes nothing.
        f.deleteValue("A", "K");
        f.deleteValue("missing", "k"); // nothing happens
        QVERIFY(f.commit());
        // The first record had an 80-byte header and the 11-byte value "first value", so the file
        // shrinks by 91 bytes; the other two records keep their order and bytes.
        QCOMPARE(QFileInfo(path).size(), before - 80 - 11);
        QCOMPARE(readFile(path), expectedRecord("b", "k", "second") + expectedRecord("c", "k", "third"));
    }

    void changesWithoutCommitAreDropped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qmx");
        makeContainer(path, { { "a", "k", "v" } });
        const QByteArray before = readFile(path);
        {
            ScrambledFile f(path);
            f.writeStream("b", "k", "staged");
            f.deleteValue("a", "k");
            QByteArray v;
            // Reads on the same object see staged writes and deletes before any commit.
            QCOMPARE(f.readStream("b", "k", v), 6); // staged values read back
            QVERIFY(!f.valueExists("a", "k"));
        }
        // Destroyed without commit, the object leaves the file's bytes as they were and no other
        // file beside it.
        QCOMPARE(readFile(path), before);
        QCOMPARE(filesIn(dir.path()), QStringList { "d.qmx" });
    }

    // A file that cannot be read back whole gives the error when it is
    // opened: no value is read from it (a value cut short would pass for
    // the whole) and nothing is written into it.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The good record is 85 bytes: an 80-byte header and the five bytes of "value".
        const QByteArray good = expectedRecord("a", "k", "value");
        QTest::newRow("text file of 100 bytes") << QByteArray(100, 'x');
        QTest::newRow("short foreign file") << QByteArray("hello");
        // Unscrambled with the default key, a record scrambled with another key has no valid
        // header.
        QTest::newRow("another key") << expectedRecord("a", "k", "value", "ANOTHERKEYOF29LETTERSANDDIGIT");
        QTest::newRow("good record, then garbage") << good + QByteArray(90, 'x');
        QTest::newRow("good record, then a fragment") << good + QByteArray(20, 'x');
        // 79 bytes are one short of a header.
        QTest::newRow("good record, then a header cut short") << good + good.left(79);
        // 82 bytes hold a header and two of the five value bytes; the next row's 84 bytes after a
        // good record hold four.
        QTest::newRow("value cut short") << good.left(82);
        QTest::newRow("value cut short after a good record") << good + good.left(84);
        // A header declaring a length of -1, after a good record, makes the whole file refused.
        QTest::newRow("negative length") << good + header("b", "k", -1);
        // The declared length is the largest 32-bit value, far past the end of the file; only ten
        // value bytes follow.
        QTest::newRow("2 GB declared, 10 bytes held") << header("a", "k", std::numeric_limits<qint32>::max())
                + scrambled("0123456789", kDefaultDataFileKey);
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("d.qmx");
        writeFile(path, content);
        {
            ScrambledFile f(path);
            // The error is set at construction, before any read, and every read after it reports
            // nothing found.
            QCOMPARE(f.errorString(), QString("Invalid file format."));
            QByteArray v("untouched");
            QCOMPARE(f.readStream("a", "k", v), -1);
            QCOMPARE(v, QByteArray("untouched"));
            char buffer[16];
            QCOMPARE(f.readData("a", "k", buffer, sizeof buffer), -1);
            QVERIFY(!f.valueExists("a", "k"));
        }
        // Whatever the damage, nothing is written into the file.
        ScrambledFile f(path);
        // A write fails, and a delete leaves the error as it was; the commit fails and no other
        // file appears.
        QCOMPARE(f.writeStream("new", "k", "v"), -1);
        f.deleteValue("a", "k");
        QCOMPARE(f.errorString(), QString("Invalid file format."));
        QVERIFY(!f.commit());
        QCOMPARE(readFile(path), content);
        QCOMPARE(filesIn(dir.path()), QStringList { "d.qmx" });
    }

    void emptyKeyMeansTheBuiltInOne()
    {
        QTemporaryDir dir;
        // An empty key gives the same bytes as the default key.
        ScrambledFile f(dir.filePath("d.qmx"), QByteArray());
        f.writeStream("a", "k", "v");
        QVERIFY(f.commit());
        QCOMPARE(readFile(dir.filePath("d.qmx")), expectedRecord("a", "k", "v"));
    }

    // --- File times ---

    void oleDates_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<double>("ole");
        // OLE dates count days from local midnight on 30 December 1899, so 1 January 1900 is 2.0
        // and noon adds 0.5.
        QTest::newRow("base day") << local(1899, 12, 30, 0, 0, 0) << 0.0;
        QTest::newRow("1 January 1900") << local(1900, 1, 1, 0, 0, 0) << 2.0;
        QTest::newRow("noon 1 January 2000") << local(2000, 1, 1, 12, 0, 0) << 36526.5;
        // Before the base day the whole part is the day and the fraction still counts forward from
        // that day's midnight. So -1.25 is 29 December at 06:00, not 1.25 days before the base,
        // which would be 28 December at 18:00.
        QTest::newRow("before the base day") << local(1899, 12, 29, 6, 0, 0) << -1.25;
        // 29 February 2024 is day 45351, and 23:59:58 is 86398 of the day's 86400 seconds.
        QTest::newRow("seconds") << local(2024, 2, 29, 23, 59, 58) << 45351.0 + 86398.0 / 86400.0;
    }
    void oleDates()
    {
        QFETCH(QDateTime, time);
        QFETCH(double, ole);
        QCOMPARE(toOleDate(time), ole);
        QCOMPARE(fromOleDate(ole), time);
    }

    void badOleDatesAreInvalid_data()
    {
        QTest::addColumn<double>("ole");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        // The row gives 2958466.0 as year 10000; like NaN, infinity and huge negatives it makes an
        // invalid time.
        QTest::newRow("year 10000") << 2958466.0;
        QTest::newRow("huge negative") << -1e300;
    }
    void badOleDatesAreInvalid()
    {
        QFETCH(double, ole);
        QVERIFY(!fromOleDate(ole).isValid());
        QTemporaryDir dir;
        writeFile(dir.filePath("f"), "x");
        // The last of the three times is the modified one; a value that cannot become a date makes
        // the call fail.
        QVERIFY(!setFileTimes(dir.filePath("f"), 0, 0, ole));
    }

    void modifiedTimeHasTwoSecondSteps_data()
    {
        QTest::addColumn<QDateTime>("set");
        QTest::addColumn<QDateTime>("read");
        // The modified time reads back rounded down to an even second with milliseconds dropped:
        // 09.500 gives 08 and 10.999 gives 10.
        QTest::newRow("odd second") << local(2021, 5, 6, 7, 8, 9, 500) << local(2021, 5, 6, 7, 8, 8);
        QTest::newRow("even second") << local(2021, 5, 6, 7, 8, 10, 999) << local(2021, 5, 6, 7, 8, 10);
    }
    void modifiedTimeHasTwoSecondSteps()
    {
        QFETCH(QDateTime, set);
        QFETCH(QDateTime, read);
        QTemporaryDir dir;
        writeFile(dir.filePath("f"), "x");
        setModified(dir.filePath("f"), set);
        QCOMPARE(fromOleDate(fileModifiedTime(dir.filePath("f"))), read);
        // A missing path and a folder both give 0.0 rather than a time.
        QCOMPARE(fileModifiedTime(dir.filePath("missing")), 0.0);
        QCOMPARE(fileModifiedTime(dir.path()), 0.0);
    }

    void setFileDateTimesSkipsZero()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("f");
        writeFile(f, "x");
        setModified(f, local(2020, 1, 2, 3, 4, 6));
        // A time of 0 means leave that time alone, so a call with all three zero succeeds and
        // changes nothing.
        QVERIFY(setFileTimes(f, 0, 0, 0));
        QCOMPARE(QFileInfo(f).lastModified(), local(2020, 1, 2, 3, 4, 6));
        QVERIFY(setFileTimes(f, 0, 0, toOleDate(local(2019, 8, 7, 6, 5, 4))));
        QCOMPARE(QFileInfo(f).lastModified(), local(2019, 8, 7, 6, 5, 4));
        // A missing file fails even with a valid time.
        QVERIFY(!setFileTimes(dir.filePath("missing"), 0, 0, 1000));
    }

    // --- Export and import ---

    void exportAndImportEveryKind()
    {
        NotesFixture from;
        writeFile(from.path("Plain.txt"), "some text\r\n");
        writeFile(from.path("List.txt"), "[todo]\r\n!a task\r\n");
        writeFile(from.path("Secret.txt"), "hidden");
        QVERIFY(lockNoteFiles(from.notes(), "Secret", "pw").ok());
        writeFile(from.path("Both.txt"), "plain side");
        writeFile(from.path("Both.qmk"), "locked side");
        setModified(from.path("Plain.txt"), local(2022, 3, 4, 5, 6, 7));
        const QStringList notes { "Plain", "List", "Secret", "Empty", "Both" };

        const QList<NoteRow> rows = listNoteNames(from.notes(), notes);
        QCOMPARE(rows.size(), 5);
        // The listed time is the file's modified time in two-second steps, so 05:06:07 is listed
        // as 05:06:06.
        QCOMPARE(rows[0].modified, toOleDate(local(2022, 3, 4, 5, 6, 6)));
        QCOMPARE(rows[2].locked, true);
        // Empty has no file; it is still listed, with the time 0.0.
        QCOMPARE(rows[3].modified, 0.0);
        // Both has a .txt and a .qmk; its row is locked, and below only its .qmk goes through
        // export and import.
        QCOMPARE(rows[4].locked, true); // the locked file wins

        const QString qmx = from.path("x.qmx");
        QVERIFY(exportNoteFiles(qmx, from.notes(), notes).ok());
        const DataFileListing listed = listNoteNamesInFile(qmx);
        QVERIFY(listed.ok());
        QCOMPARE(listed.rows.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(listed.rows[i].name, rows[i].name);
            QCOMPARE(listed.rows[i].locked, rows[i].locked);
            QCOMPARE(listed.rows[i].modified, rows[i].modified);
        }

        NotesFixture to;
        QStringList list;
        // The import into an empty folder runs without overwrite. Every chosen name is appended to
        // the list, but only notes with content get a file, so Empty is listed and written
        // nowhere.
        const ImportResult r = importNoteFiles(qmx, to.notes(), list, notes, false);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(list, notes);
        QCOMPARE(r.appended, notes);
        QCOMPARE(r.written, (QStringList { "Plain", "List", "Secret", "Both" }));
        QCOMPARE(filesIn(to.notes()), (QStringList { "Both.qmk", "List.txt", "Plain.txt", "Secret.qmk" }));
        for (const char *file : { "Plain.txt", "List.txt", "Secret.qmk", "Both.qmk" })
            QCOMPARE(readFile(to.path(file)), readFile(from.path(file)));
        // The imported file takes the exported modified time, already on an even second.
        QCOMPARE(QFileInfo(to.path("Plain.txt")).lastModified(), local(2022, 3, 4, 5, 6, 6));
        // The locked note still opens with its password.
        QVERIFY(unlockNoteFiles(to.notes(), "Secret", "pw").ok());
        // The unlocked text comes back ending in CR LF, though "hidden" was written without one.
        QCOMPARE(readFile(to.path("Secret.txt")), QByteArray("hidden\r\n"));
    }

    // A transfer stopped between notes: an export changes nothing, an import
    // keeps the notes before the stop whole and leaves the others alone.
    void stoppedTransfers_data()
    {
        // stopAt is the number of notes the progress callback lets through before it stops the
        // transfer.
        QTest::addColumn<int>("stopAt");
        QTest::newRow("before the first") << 0;
        QTest::newRow("after one") << 1;
        QTest::newRow("before the last") << 2;
    }
    void stoppedTransfers()
    {
        QFETCH(int, stopAt);
        NotesFixture from, to;
        const QStringList names { "A", "B", "C" };
        for (const QString &n : names)
            writeFile(from.path(n + ".txt"), n.toUtf8() + " new");
        const QString qmx = from.path("x.qmx");
        QVERIFY(exportNoteFiles(qmx, from.notes(), { "A" }).ok());
        const QByteArray before = readFile(qmx);
        // The callback gets the count of notes done and the total; returning false stops the
        // transfer. A total other than 3 aborts the whole run through qFatal, not only this row.
        // With stopAt 1 it passes at done 0 and stops at done 1.
        const auto stopper = [stopAt](qsizetype done, qsizetype total) {
            if (total != 3)
                qFatal("the total is the number of chosen notes");
            return done < stopAt;
        };
        const ExchangeResult exported
            = exportNoteFiles(qmx, from.notes(), names, kDefaultDataFileKey, stopper);
        QVERIFY(exported.cancelled);
        QVERIFY(!exported.ok());
        // A stopped export leaves the earlier export's bytes as they were: nothing of the new one
        // reaches the file.
        QCOMPARE(readFile(qmx), before);

        QVERIFY(exportNoteFiles(qmx, from.notes(), names).ok());
        // B is a note already, with old text: it is overwritten or not at all.
        writeFile(to.path("B.txt"), "B old");
        QStringList list { "B" };
        // The import goes note by note: stopAt notes are written, B only once stopAt reaches 2,
        // and C never. B is already in the list, so it is not appended again.
        const ImportResult r
            = importNoteFiles(qmx, to.notes(), list, names, true, kDefaultDataFileKey, stopper);
        QVERIFY(r.cancelled);
        QCOMPARE(r.written, names.mid(0, stopAt));
        QStringList expectedList { "B" };
        for (const QString &n : names.mid(0, stopAt))
            if (n != "B")
                expectedList << n;
        QCOMPARE(list, expectedList);
        // B holds either its old text or the whole new one, never a mix.
        QCOMPARE(readFile(to.path("B.txt")), QByteArray(stopAt >= 2 ? "B new" : "B old"));
        QCOMPARE(QFile::exists(to.path("A.txt")), stopAt >= 1);
        QVERIFY(!QFile::exists(to.path("C.txt")));
    }

    // On a full disk the import stops at the first note that does not fit:
    // the notes before it are in place and listed, that one and the rest are
    // neither, and the old text of an existing note is kept.
    void importOnFullDisk()
    {
        NotesFixture from;
        const QStringList names { "A", "B", "C" };
        writeFile(from.path("A.txt"), "A new");
        // B is 16384 bytes, far larger than A or C.
        writeFile(from.path("B.txt"), QByteArray(16384, 'B'));
        writeFile(from.path("C.txt"), "C new");
        const QString qmx = from.path("x.qmx");
        QVERIFY(exportNoteFiles(qmx, from.notes(), names).ok());

        // A 64k file system; where it cannot be mounted the test is skipped with the reason given.
        SmallTmpfs fs(QStringLiteral("64k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());
        writeFile(fs.filePath("B.txt"), "B old");
        // B's old text and a 4096-byte reserve are written, the rest is filled, and the reserve is
        // removed. That leaves room for A's few bytes but not for B's 16384.
        writeFile(fs.filePath("reserve"), QByteArray(4096, 'r'));
        QVERIFY(fs.fill());
        QVERIFY(QFile::remove(fs.filePath("reserve")));

        QStringList list { "B" };
        const ImportResult r = importNoteFiles(qmx, fs.path(), list, names, true);
        // The error names B's file. A was written and appended, B kept its place in the list and
        // its old text, and C was not tried.
        QCOMPARE(r.error, QStringLiteral("Unable to write to %1").arg(fs.filePath("B.txt")));
        QCOMPARE(r.written, QStringList { "A" });
        QCOMPARE(r.appended, QStringList { "A" });
        QCOMPARE(list, (QStringList { "B", "A" }));
        QCOMPARE(readFile(fs.filePath("A.txt")), QByteArray("A new"));
        QCOMPARE(readFile(fs.filePath("B.txt")), QByteArray("B old"));
        // Besides the file named filler, only A and B remain: nothing of C, and no second or
        // partial copy of B.
        QCOMPARE(filesIn(fs.path()), (QStringList { "A.txt", "B.txt", "filler" }));
    }

    void importIntoExistingNotes_data()
    {
        QTest::addColumn<QString>("existing"); // name in the note list, with a file "old"
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("content"); // of the existing note's file afterwards
        QTest::addColumn<QStringList>("list");
        QTest::newRow("kept without overwrite")
            << "Note" << false << QByteArray("old") << QStringList { "Note" };
        QTest::newRow("overwritten") << "Note" << true << QByteArray("new") << QStringList { "Note" };
        // Names in the list match without regard to case, so NOTE is the imported Note. With
        // overwrite, its file is written under the list's spelling, NOTE.txt, and the list keeps
        // that spelling.
        QTest::newRow("other case is the same note, overwritten")
            << "NOTE" << true << QByteArray("new") << QStringList { "NOTE" };
        QTest::newRow("other case is the same note, kept")
            << "nOtE" << false << QByteArray("old") << QStringList { "nOtE" };
        // "Notes" is another name, so "Note" is appended and gets a second file.
        QTest::newRow("a different name is added")
            << "Notes" << false << QByteArray("old") << QStringList { "Notes", "Note" };
    }
    void importIntoExistingNotes()
    {
        QFETCH(QString, existing);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, list);
        NotesFixture from, to;
        writeFile(from.path("Note.txt"), "new");
        QVERIFY(exportNoteFiles(from.path("x.qmx"), from.notes(), { "Note" }).ok());
        writeFile(to.path(existing + ".txt"), "old");
        QStringList notes { existing };
        const ImportResult r = importNoteFiles(from.path("x.qmx"), to.notes(), notes, { "Note" }, overwrite);
        QVERIFY(r.ok());
        QCOMPARE(notes, list);
        QCOMPARE(readFile(to.path(existing + ".txt")), content);
        // There are two files when a note was added and one otherwise: the import never leaves a
        // second file under another case.
        QCOMPARE(filesIn(to.notes()).size(), list.size() == 2 ? 2 : 1);
    }

    void importOfTheOtherKindReplacesTheNote_data()
    {
        QTest::addColumn<bool>("importLocked");
        // The .txt goes when a .qmk arrives, and the other way round, so a note never ends up with
        // both kinds.
        QTest::newRow("locked over plain") << true;
        QTest::newRow("plain over locked") << false;
    }
    void importOfTheOtherKindReplacesTheNote()
    {
        QFETCH(bool, importLocked);
        NotesFixture from, to;
        writeFile(from.path(importLocked ? "N.qmk" : "N.txt"), "imported");
        QVERIFY(exportNoteFiles(from.path("x.qmx"), from.notes(), { "N" }).ok());
        writeFile(to.path(importLocked ? "N.txt" : "N.qmk"), "existing");
        QStringList notes { "N" };
        QVERIFY(importNoteFiles(from.path("x.qmx"), to.notes(), notes, { "N" }, true).ok());
        QCOMPARE(filesIn(to.notes()), QStringList { importLocked ? "N.qmk" : "N.txt" });
        QCOMPARE(readFile(to.path(importLocked ? "N.qmk" : "N.txt")), QByteArray("imported"));
    }

    // An import that replaces a note's text keeps that text in the note's
    // history, as a save does; a locked note keeps no plain versions.
    void importKeepsTheReplacedTextInTheHistory_data()
    {
        QTest::addColumn<QString>("existing"); // the file the note has, or empty
        QTest::addColumn<QByteArray>("bytes"); // its bytes
        QTest::addColumn<bool>("importLocked");
        QTest::addColumn<bool>("overwrite");
        // Only an overwrite that changes non-empty plain text keeps the replaced text as a
        // version. Same bytes, an empty note, a new note or no overwrite add none. A locked import
        // removes the note's whole history, and a locked file replaced by plain text is not kept
        // as a version.
        QTest::addColumn<QList<QByteArray>>("versions"); // newest first, after the import
        const QList<QByteArray> none;
        QTest::newRow("plain over plain")
            << "N.txt" << QByteArray("old") << false << true << QList<QByteArray> { "old", "older" };
        QTest::newRow("same name in other case")
            << "n.txt" << QByteArray("old") << false << true << QList<QByteArray> { "old", "older" };
        QTest::newRow("not overwritten")
            << "N.txt" << QByteArray("old") << false << false << QList<QByteArray> { "older" };
        QTest::newRow("the same bytes")
            << "N.txt" << QByteArray("imported") << false << true << QList<QByteArray> { "older" };
        QTest::newRow("an empty note")
            << "N.txt" << QByteArray() << false << true << QList<QByteArray> { "older" };
        QTest::newRow("a new note") << QString() << QByteArray() << false << true
                                    << QList<QByteArray> { "older" };
        QTest::newRow("locked over plain wipes") << "N.txt" << QByteArray("old") << true << true << none;
        QTest::newRow("locked over locked wipes") << "N.qmk" << QByteArray("old") << true << true << none;
        QTest::newRow("a new locked note wipes") << QString() << QByteArray() << true << true << none;
        QTest::newRow("plain over locked: no cipher text as a version")
            << "N.qmk" << QByteArray("old") << false << true << QList<QByteArray> { "older" };
    }
    void importKeepsTheReplacedTextInTheHistory()
    {
        QFETCH(QString, existing);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, importLocked);
        QFETCH(bool, overwrite);
        QFETCH(QList<QByteArray>, versions);
        NotesFixture from, to;
        writeFile(from.path(importLocked ? "N.qmk" : "N.txt"), "imported");
        QVERIFY(exportNoteFiles(from.path("x.qmx"), from.notes(), { "N" }).ok());
        // The note's name is the existing file's spelling, so "n.txt" has its versions under "n".
        const QString name
            = existing.isEmpty() ? QStringLiteral("N") : QFileInfo(existing).completeBaseName();
        QStringList notes;
        if (!existing.isEmpty()) {
            writeFile(to.path(existing), bytes);
            notes << name;
        }
        // A version from an earlier save, or one a deleted note left.
        NoteHistory history(to.notes());
        // The version is dated a minute back, so one made by the import is newer and comes first.
        QVERIFY(history.keep(name, "older", QDateTime::currentDateTimeUtc().addSecs(-60)));

        const ImportResult r = importNoteFiles(from.path("x.qmx"), to.notes(), notes, { "N" }, overwrite);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QList<QByteArray> kept;
        for (const NoteVersion &v : history.versions(name))
            kept << readFile(v.path);
        QCOMPARE(kept, versions);
        // With no versions left, the history folder itself is gone.
        if (versions.isEmpty())
            QVERIFY(!QFileInfo::exists(history.folderOf(name)));
    }

    // The replaced text has no other copy: a note whose version cannot be
    // written is left as it was, and the notes before it are imported.
    void importStopsWhereTheReplacedTextCannotBeKept()
    {
        NotesFixture from, to;
        writeFile(from.path("A.txt"), "A new");
        writeFile(from.path("B.txt"), "B new");
        QVERIFY(exportNoteFiles(from.path("x.qmx"), from.notes(), { "A", "B" }).ok());
        writeFile(to.path("A.txt"), "A old");
        writeFile(to.path("B.txt"), "B old");
        // B's history folder cannot be made: a file holds its name.
        writeFile(to.path(".history/B"), "in the way");
        QStringList notes { "A", "B" };
        // A comes before B, so A is imported and its old text kept as a version. At B the version
        // cannot be written, so B is not overwritten and the import reports the error.
        const ImportResult r = importNoteFiles(from.path("x.qmx"), to.notes(), notes, { "A", "B" }, true);
        QVERIFY(!r.ok());
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(r.written, QStringList { "A" });
        QCOMPARE(readFile(to.path("A.txt")), QByteArray("A new"));
        QCOMPARE(readFile(to.path("B.txt")), QByteArray("B old"));
        const QList<NoteVersion> a = NoteHistory(to.notes()).versions("A");
        QCOMPARE(a.size(), 1);
        QCOMPARE(readFile(a.first().path), QByteArray("A old"));
    }

    void onlyChosenValidNamesAreImported()
    {
        NotesFixture from, to;
        for (const char *n : { "A", "B", "C" })
            writeFile(from.path(QString(n) + ".txt"), n);
        const QString qmx = from.path("x.qmx");
        QVERIFY(exportNoteFiles(qmx, from.notes(), { "A", "B", "C" }).ok());
        {
            // A name no note may have, slipped into the list.
            ScrambledFile f(qmx);
            // The list is rewritten with a name holding a separator, and full records are added
            // for it, so the import meets a listed note it must refuse.
            f.writeStrings(kTabsSection, kTabsKey, { "A", "B", "C", "x/y" });
            f.writeFloat("x/y", "Modified", 0);
            f.writeBool("x/y", "Locked", false);
            f.writeStream("x/y", "Content", "bad");
            QVERIFY(f.commit());
        }
        QStringList notes;
        // Only chosen names that are valid notes are imported: x/y is skipped without an error and
        // B is not chosen. Names are appended in the chosen order, C before A, not in the file's
        // order.
        const ImportResult r = importNoteFiles(qmx, to.notes(), notes, { "C", "x/y", "A" }, false);
        QVERIFY(r.ok());
        QCOMPARE(notes, (QStringList { "C", "A" }));
        QCOMPARE(filesIn(to.notes()), (QStringList { "A.txt", "C.txt" }));
    }

    void exportIntoAnEarlierExport()
    {
        NotesFixture n;
        writeFile(n.path("A.txt"), "a1");
        writeFile(n.path("B.txt"), "b1");
        const QString qmx = n.path("x.qmx");
        QVERIFY(exportNoteFiles(qmx, n.notes(), { "A", "B" }).ok());
        writeFile(n.path("A.txt"), "a2");
        QFile::remove(n.path("B.txt"));
        // Exporting B alone into the earlier file replaces the list with B only. A was not chosen,
        // so its records stay with their old content, a1.
        QVERIFY(exportNoteFiles(qmx, n.notes(), { "B" }).ok());
        const DataFileListing listed = listNoteNamesInFile(qmx);
        QCOMPARE(listed.rows.size(), 1);
        QCOMPARE(listed.rows[0].name, QString("B"));
        ScrambledFile f(qmx);
        QByteArray v;
        QCOMPARE(f.readStream("A", "Content", v), 2); // other records are kept
        QCOMPARE(v, QByteArray("a1"));
        // B has no file now: its old content must not come back on import.
        QVERIFY(!f.valueExists("B", "Content"));
        NotesFixture to;
        QStringList notes;
        // B is listed after the import but gets no file, since its content record went at export.
        QVERIFY(importNoteFiles(qmx, to.notes(), notes, { "B" }, true).ok());
        QCOMPARE(notes, QStringList { "B" });
        QVERIFY(filesIn(to.notes()).isEmpty());
    }

    // A data file written elsewhere holds names in Windows-1252. Each name,
    // in the list and in the record headers, is decoded on its own, so the
    // list finds its records even when it mixes names that are valid UTF-8
    // with names that are not.
    void legacyNamesFindTheirRecords()
    {
        NotesFixture n;
        const QString qmx = n.path("x.qmx");
        // cafe's byte E9 cannot be UTF-8 and is read as Windows-1252, Café; accent is the UTF-8
        // form of é. Both sit in the same list.
        const QByteArray cafe = "Caf\xe9", accent = "\xc3\xa9";
        writeFile(qmx,
            expectedRecord("*Tabs*", "Tabs", cafe + "\r\n" + accent + "\r\n")
                + expectedRecord(cafe, "Modified", QByteArray(8, '\0'))
                + expectedRecord(cafe, "Locked", QByteArray(1, '\0'))
                + expectedRecord(cafe, "Content", "caf\xe9 text\r\n")
                + expectedRecord(accent, "Modified", QByteArray(8, '\0'))
                + expectedRecord(accent, "Locked", "\x01")
                + expectedRecord(accent, "Content", "locked bytes"));
        const DataFileListing listed = listNoteNamesInFile(qmx);
        QVERIFY(listed.ok());
        QCOMPARE(listed.rows.size(), 2);
        QCOMPARE(listed.rows[0].name, QString::fromUtf8("Café"));
        QCOMPARE(listed.rows[0].locked, false);
        QCOMPARE(listed.rows[1].name, QString::fromUtf8("é"));
        // A Locked byte of 1 makes é a locked note, so it is written as é.qmk below.
        QCOMPARE(listed.rows[1].locked, true);
        NotesFixture to;
        QStringList notes;
        QVERIFY(importNoteFiles(
            qmx, to.notes(), notes, { QString::fromUtf8("Café"), QString::fromUtf8("é") }, false)
                    .ok());
        QCOMPARE(notes, (QStringList { QString::fromUtf8("Café"), QString::fromUtf8("é") }));
        // Contents are copied as they are.
        QCOMPARE(readFile(to.path(QString::fromUtf8("Café.txt"))), QByteArray("caf\xe9 text\r\n"));
        QCOMPARE(readFile(to.path(QString::fromUtf8("é.qmk"))), QByteArray("locked bytes"));
    }

    void notADataFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray(200, 't');
        // A record scrambled with a 29-letter key other than the default reads as no record at
        // all.
        QTest::newRow("other key") << expectedRecord(
            "*Tabs*", "Tabs", "A\r\n", "ANOTHERKEYOF29LETTERSANDDIGIT");
    }
    void notADataFile()
    {
        QFETCH(QByteArray, content);
        NotesFixture n;
        writeFile(n.path("A.txt"), "a");
        const QString qmx = n.path("x.qmx");
        writeFile(qmx, content);
        const DataFileListing listed = listNoteNamesInFile(qmx);
        // Listing, export and import give the same error text; none of them touches the data file
        // or the notes.
        QCOMPARE(listed.error, QString("Invalid file format."));
        QVERIFY(listed.rows.isEmpty());
        // The export fails rather than overwrite a file that is not a data file.
        QCOMPARE(exportNoteFiles(qmx, n.notes(), { "A" }).error, QString("Invalid file format."));
        QStringList notes { "A" };
        // The import fails before the list changes, so A stays alone and no B appears.
        const ImportResult r = importNoteFiles(qmx, n.notes(), notes, { "A", "B" }, true);
        QCOMPARE(r.error, QString("Invalid file format."));
        QCOMPARE(notes, QStringList { "A" });
        QCOMPARE(readFile(qmx), content);
        QCOMPARE(readFile(n.path("A.txt")), QByteArray("a"));
        QCOMPARE(filesIn(n.notes()), (QStringList { "A.txt", "x.qmx" }));
    }

    // Too short for one record: no list of notes can be in it, and an empty
    // listing would pass it off as a data file without notes.
    void listingOfAFileWithoutRecords_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("shorter than a header") << QByteArray(79, 'r');
    }
    void listingOfAFileWithoutRecords()
    {
        QFETCH(QByteArray, content);
        NotesFixture n;
        const QString qmx = n.path("x.qmx");
        writeFile(qmx, content);
        const DataFileListing listed = listNoteNamesInFile(qmx);
        // An existing empty file is refused, while a missing one lists as empty without error.
        QCOMPARE(listed.error, QString("Invalid file format."));
        QVERIFY(listed.rows.isEmpty());
        QCOMPARE(readFile(qmx), content);
    }

    // A container the export made, damaged: cut at every offset, a length
    // beyond the file, a byte of a record header flipped. A cut or a length
    // beyond the file is always refused; a flipped byte either is, or changes
    // nothing that is read (a byte after a name's NUL, a letter's case).
    // Never is a note cut short, a locked note listed as plain, or a note
    // written by an import from a file that is not whole.
    void damagedContainer_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("alwaysRefused");
        // Every prefix of the export, from the empty file to one byte short, is a row that must be
        // refused.
        for (qsizetype cut = 0; cut < m_container.size(); ++cut)
            QTest::addRow("cut at %d", int(cut)) << m_container.left(cut) << true;
        const QList<qsizetype> starts = recordStarts(m_container);
        QCOMPARE(starts.last(), m_container.size());
        for (qsizetype r = 0; r + 1 < starts.size(); ++r) {
            // The header is unscrambled in place and the length at 76 set to the largest 32-bit
            // value. It is then scrambled again, which leaves the rest of the header as it was.
            QByteArray tooLong = m_container;
            char *h = tooLong.data() + starts[r];
            ScrambledFile::Scramble(h, 80, kDefaultDataFileKey);
            qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), h + 76);
            ScrambledFile::Scramble(h, 80, kDefaultDataFileKey);
            QTest::addRow("record %d declares 2 GB", int(r)) << tooLong << true;
            for (int i = 0; i < 80; ++i) {
                QByteArray flipped = m_container;
                // XOR with 0x20 flips the bit that sets an ASCII letter's case, a change that name
                // lookups ignore. Elsewhere in the header the file may or may not be refused.
                flipped[starts[r] + i] = char(flipped[starts[r] + i] ^ 0x20);
                QTest::addRow("record %d, header byte %d flipped", int(r), i) << flipped << false;
            }
        }
    }
    void damagedContainer()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, alwaysRefused);
        // One file in m_scratch serves every row.
        const QString qmx = m_scratch.filePath("x.qmx");
        // Removed, not truncated: a file system may sync a file that is
        // truncated and written again, and this table has many rows.
        QFile::remove(qmx);
        writeFile(qmx, content);

        const DataFileListing listed = listNoteNamesInFile(qmx);
        // A listing that succeeds must match the whole export's rows in name, lock state and time.
        const bool refused = !listed.ok();
        if (refused) {
            QCOMPARE(listed.error, QString("Invalid file format."));
            QVERIFY(listed.rows.isEmpty());
        } else {
            QVERIFY(!alwaysRefused);
            QCOMPARE(listed.rows.size(), m_rows.size());
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                QCOMPARE(listed.rows[i].name, m_rows[i].name);
                QCOMPARE(listed.rows[i].locked, m_rows[i].locked);
                QCOMPARE(listed.rows[i].modified, m_rows[i].modified);
            }
        }

        // Read as a container: a value is whole or not read at all, and all
        // are read from a file that lists whole.
        {
            ScrambledFile data(qmx);
            for (auto it = m_contents.cbegin(); it != m_contents.cend(); ++it) {
                QByteArray value;
                // Unless the listing was refused, every note's content must be read, and any value
                // read must equal the whole original.
                const bool read = data.readStream(it.key(), "Content", value) >= 0;
                QVERIFY(read || refused);
                if (read)
                    QCOMPARE(value, it.value());
            }
        }

        // Imported over notes that exist, with overwrite: nothing is written.
        // (A file that reads the same imports as the whole one, which the
        // tests of the import show; its synced writes would make this table
        // slow.)
        if (refused) {
            NotesFixture to;
            QStringList notes;
            for (const NoteRow &row : std::as_const(m_rows)) {
                notes.append(row.name);
                // Every listed note exists with the text "old" and is in the list, so an import
                // with overwrite would show any write.
                writeFile(to.path(row.name + ".txt"), "old");
            }
            const QStringList before = notes;
            const ImportResult r = importNoteFiles(qmx, to.notes(), notes, before, true);
            QCOMPARE(r.error, QString("Invalid file format."));
            QVERIFY(r.written.isEmpty());
            QCOMPARE(notes, before);
            // Four files for the four rows, each still "old"; Empty's file is the one written just
            // above.
            QCOMPARE(
                filesIn(to.notes()), (QStringList { "Empty.txt", "Last.txt", "Plain.txt", "Secret.txt" }));
            for (const QString &file : filesIn(to.notes()))
                QCOMPARE(readFile(to.path(file)), QByteArray("old"));
        }
        // The listing, the reads and the import all leave the data file's bytes as written.
        QCOMPARE(readFile(qmx), content);
    }

    void exportRefusesNamesTooLongForTheFile()
    {
        NotesFixture n;
        const QString longName(37, 'L');
        writeFile(n.path(longName + ".txt"), "x");
        writeFile(n.path("A.txt"), "a");
        // A 37-character name does not fit a 36-byte field. The export fails, names it in the
        // error and creates no file, not even for A; 36 characters pass.
        const ExchangeResult r = exportNoteFiles(n.path("x.qmx"), n.notes(), { "A", longName });
        QVERIFY(!r.ok());
        QVERIFY(r.error.contains(longName));
        QVERIFY(!QFile::exists(n.path("x.qmx")));
        QVERIFY(exportNoteFiles(n.path("x.qmx"), n.notes(), { "A", QString(36, 'L') }).ok());
    }

    // As the import skips them: a name with a separator would be read from
    // outside the notes folder.
    void exportSkipsNamesThatAreNoNotes()
    {
        QTemporaryDir top;
        const QDir dir(top.path());
        writeFile(dir.filePath("Outside.txt"), "not exported");
        writeFile(dir.filePath("Notes/A.txt"), "a");
        const QString qmx = dir.filePath("x.qmx");
        // A name with either separator and an absolute path are left out, and the export still
        // succeeds.
        QVERIFY(exportNoteFiles(
            qmx, dir.filePath("Notes"), { "../Outside", "A", dir.filePath("Outside"), "..\\Outside" })
                    .ok());
        const DataFileListing listed = listNoteNamesInFile(qmx);
        QVERIFY(listed.ok());
        QCOMPARE(listed.rows.size(), 1);
        QCOMPARE(listed.rows[0].name, QString("A"));
    }

    void missingDataFile()
    {
        NotesFixture n;
        // A missing data file lists as empty without error, but an import from it fails and
        // changes nothing.
        const DataFileListing listed = listNoteNamesInFile(n.path("none.qmx"));
        QVERIFY(listed.ok());
        QVERIFY(listed.rows.isEmpty());
        QStringList notes;
        QVERIFY(!importNoteFiles(n.path("none.qmx"), n.notes(), notes, { "A" }, true).ok());
        QVERIFY(notes.isEmpty());
        QVERIFY(filesIn(n.notes()).isEmpty());
    }

    void noteExistsFoldsOnlyAToZ_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("same") << "Shopping" << true;
        QTest::newRow("other case") << "sHOPPING" << true;
        QTest::newRow("other name") << "Shop" << false;
        QTest::newRow("non-ASCII case is another name") << QString::fromUtf8("ÄPFEL") << false;
    }
    void noteExistsFoldsOnlyAToZ()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        // Only A to Z fold here: sHOPPING finds Shopping, but ÄPFEL does not find äpfel, unlike
        // container names, where ÜBER finds über.
        QCOMPARE(noteExists({ "Shopping", QString::fromUtf8("äpfel") }, name), exists);
    }
};

// Builds a QCoreApplication, with no GUI, and runs initTestCase before the other private slots and
// their data rows.
QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"
