// Files and folders that hold notes stay private: the modes the writers give,
// links that lead out of the notes folder, and what a kill between a write
// and its rename leaves behind.
#include "core/exchange/note_exchange.h"
#include "core/floating/floating_list.h"
#include "core/ini/ini_file.h"
#include "core/io/atomic_batch.h"
#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/leftover_files.h"
#include "core/io/private_files.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/note_lock_steps.h"
#include "core/notes/note_store.h"
#include "core/notes/note_text.h"
#include "core/notes/recovery_file.h"
#include "core/reminders/alarm_file.h"
#include "core/settings/settings_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A reader that waits on a pipe would hang the test for good. While the test
// runs, this opens the pipe for writing now and then (and closes it at once),
// which ends such a wait with an empty read: the test then fails on what it
// read, and on waited(), instead of hanging.
class PipeWaitBreaker
{
public:
    explicit PipeWaitBreaker(const QString &pipe)
        : m_pipe(QFile::encodeName(pipe))
        , m_thread([this] { run(); })
    {
    }
    ~PipeWaitBreaker()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    bool waited() const { return m_waited; }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; })) {
            // Only succeeds while someone has the pipe open for reading.
            const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_waited = true;
                ::close(fd);
            }
        }
    }

    QByteArray m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_waited { false };
    std::thread m_thread;
};

// The permission bits, or -1 when there is nothing there.
int modeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

void setMode(const QString &path, int mode)
{
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

enum class Writer
{
    Atomic, // writeFileAtomically: lists, ini files, exported text
    NoteText, // a note's save
    DataFile, // an export into a .qmx
    Lock, // N.txt -> N.qmk
    Unlock, // N.qmk -> N.txt
    Import, // a note from a data file
    Settings, // Settings.ini at the close
    FloatingList, // FTabs.ini's list of floating notes
};

QString writerName(Writer w)
{
    switch (w) {
    case Writer::Atomic:
        return QStringLiteral("atomic writer");
    case Writer::NoteText:
        return QStringLiteral("note save");
    case Writer::DataFile:
        return QStringLiteral("export");
    case Writer::Lock:
        return QStringLiteral("lock");
    case Writer::Unlock:
        return QStringLiteral("unlock");
    case Writer::Import:
        return QStringLiteral("import");
    case Writer::Settings:
        return QStringLiteral("settings");
    case Writer::FloatingList:
        return QStringLiteral("floating list");
    }
    return {};
}

// The file each writer writes in `folder`.
QString targetOf(Writer w, const QString &folder)
{
    const QDir dir(folder);
    switch (w) {
    case Writer::DataFile:
        return dir.filePath(QStringLiteral("out.qmx"));
    case Writer::Lock:
        return dir.filePath(QStringLiteral("N.qmk"));
    case Writer::Settings:
        return dir.filePath(QStringLiteral("Settings.ini"));
    case Writer::FloatingList:
        return dir.filePath(QStringLiteral("FTabs.ini"));
    default:
        return dir.filePath(QStringLiteral("N.txt"));
    }
}

// Makes what a writer reads (outside `folder`, in `sources`) and runs it;
// the error it gives, empty on success.
QString runWriter(Writer w, const QString &folder, const QString &sources)
{
    const QDir src(sources);
    QString error;
    switch (w) {
    case Writer::Atomic:
        writeFileAtomically(targetOf(w, folder), "text\r\n", &error);
        return error;
    case Writer::NoteText:
        writeNoteTextFile(targetOf(w, folder), QStringLiteral("text"), &error);
        return error;
    case Writer::DataFile: {
        writeFile(src.filePath("A.txt"), "a");
        return exportNoteFiles(targetOf(w, folder), sources, { QStringLiteral("A") }).error;
    }
    case Writer::Lock:
        writeFile(QDir(folder).filePath("N.txt"), "secret");
        return lockNoteFiles(folder, QStringLiteral("N"), QStringLiteral("pw")).error;
    case Writer::Unlock:
        writeFile(src.filePath("N.txt"), "secret");
        if (!lockNoteFile(src.filePath("N.txt"), QDir(folder).filePath("N.qmk"), QStringLiteral("pw")).ok())
            return QStringLiteral("could not make the locked note");
        return unlockNoteFiles(folder, QStringLiteral("N"), QStringLiteral("pw")).error;
    case Writer::Import: {
        writeFile(src.filePath("N.txt"), "imported");
        if (!exportNoteFiles(src.filePath("x.qmx"), sources, { QStringLiteral("N") }).ok())
            return QStringLiteral("could not make the data file");
        QStringList notes { QStringLiteral("N") };
        return importNoteFiles(src.filePath("x.qmx"), folder, notes, notes, true).error;
    }
    case Writer::Settings:
        rewriteSettingsFile(
            targetOf(w, folder), [](IniFile &ini) { ini.writeInt("Settings", "Top", 1); }, &error);
        return error;
    case Writer::FloatingList:
        saveFloatingNames(targetOf(w, folder), { QStringLiteral("A") }, &error);
        return error;
    }
    return {};
}

const QList<Writer> kWriters { Writer::Atomic, Writer::NoteText, Writer::DataFile, Writer::Lock,
    Writer::Unlock, Writer::Import };

// Makes what a row names at place: "missing" (nothing), "dirMODE" (a folder
// of ours with that mode), "link" (a link to target, a private folder of
// ours), "file", "foreign" (a 0700 folder of another user's).
void standAt(const QString &what, const QString &place, const QString &target)
{
    if (what.startsWith("dir")) {
        QVERIFY(QDir().mkdir(place));
        setMode(place, what.mid(3).toInt(nullptr, 8));
    } else if (what == "link") {
        QVERIFY(QDir().mkdir(target));
        setMode(target, 0700);
        QVERIFY(QFile::link(target, place));
    } else if (what == "file") {
        writeFile(place, "a file");
    } else if (what == "foreign") {
        QVERIFY(QDir().mkdir(place));
        setMode(place, 0700);
        QCOMPARE(::chown(QFile::encodeName(place).constData(), 65534, 65534), 0);
    }
}

// Puts back the mode standAt gave a folder after something was put in it.
void restoreMode(const QString &what, const QString &folder)
{
    if (what.startsWith("dir"))
        setMode(folder, what.mid(3).toInt(nullptr, 8));
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestPrivateFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A mask that would let others read: the modes below must come from
        // the program, not from a strict mask of the machine.
        ::umask(022);
    }

    // A file a writer creates is its owner's only; one it replaces keeps the
    // mode the user gave it.
    void writersGiveModes_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<int>("existing"); // mode of the file there before; -1: none
        QTest::addColumn<int>("expected");
        for (const Writer w : kWriters) {
            QTest::addRow("%s, new file", qPrintable(writerName(w))) << w << -1 << 0600;
            QTest::addRow("%s, over a 0644 file", qPrintable(writerName(w))) << w << 0644 << 0644;
            QTest::addRow("%s, over a 0640 file", qPrintable(writerName(w))) << w << 0640 << 0640;
        }
    }
    void writersGiveModes()
    {
        QFETCH(Writer, writer);
        QFETCH(int, existing);
        QFETCH(int, expected);
        QTemporaryDir folder, sources;
        const QString target = targetOf(writer, folder.path());
        // An empty data file is an empty container, which the export extends.
        const QByteArray old = writer == Writer::DataFile ? QByteArray() : QByteArray("old");
        if (existing >= 0) {
            writeFile(target, old);
            setMode(target, existing);
        }
        const QString error = runWriter(writer, folder.path(), sources.path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(readFile(target) != old);
        QCOMPARE(modeOf(target), expected);
    }

    void recoveryFilesAreOwnerOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Recovery");
        const QString file = writeRecoveryFile(
            { folder }, { { QStringLiteral("N"), QStringLiteral("text") } }, QDateTime::currentDateTime());
        QVERIFY(!file.isEmpty());
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(file), 0600);
    }

    // What may stand where the program keeps a folder in the temporary
    // folder; only a real folder of ours, 0700, is used, anything else is
    // left as it is and a fresh private folder beside it takes its place.
    void privateFolderOrFresh_data()
    {
        QTest::addColumn<QString>("standing"); // what stands at the place beforehand
        QTest::addColumn<bool>("fresh");
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("ours, 0700") << "dir0700" << false;
        QTest::newRow("ours but 0755") << "dir0755" << true;
        QTest::newRow("ours but 0500") << "dir0500" << true;
        QTest::newRow("a link to a folder of ours") << "link" << true;
        QTest::newRow("a file") << "file" << true;
        QTest::newRow("another user's, 0700") << "foreign" << true;
    }
    void privateFolderOrFresh()
    {
        QFETCH(QString, standing);
        QFETCH(bool, fresh);
        if (standing == "foreign" && ::geteuid() != 0)
            QSKIP("Making a folder of another user needs root.");
        QTemporaryDir dir;
        const QString place = dir.filePath("quillmere-recovery-user");
        const QString target = dir.filePath("elsewhere");
        standAt(standing, place, target);
        const int modeBefore = modeOf(place);

        const QString chosen = ::privateFolderOrFresh(place);
        QVERIFY(!chosen.isEmpty());
        QVERIFY(isPrivateFolder(chosen));
        QCOMPARE(modeOf(chosen), 0700);
        if (fresh) {
            QVERIFY(chosen.startsWith(place + "-"));
            QCOMPARE(chosen.size(), place.size() + 7);
            // What stood there is not touched.
            QCOMPARE(modeOf(place), modeBefore);
            QVERIFY(!isPrivateFolder(place));
        } else {
            QCOMPARE(chosen, place);
        }
        // The next time, the same folder serves: no new one each time.
        QCOMPARE(::privateFolderOrFresh(place), chosen);
        // Looked in: ours and closed to others' writes, whatever they may read.
        const QStringList lookedIn
            = standing.startsWith("dir") && fresh ? QStringList { place, chosen } : QStringList { chosen };
        QCOMPARE(privateFoldersFor(place), lookedIn);
        // The folder a link leads to is never taken for the program's.
        QCOMPARE(modeOf(target), standing == "link" ? 0700 : -1);
    }

    // Recovery files go to a private folder only; files are offered from
    // folders of this user's that others may not write into; what another
    // user (or a link) put in the place is neither offered nor moved.
    void recoveryFolderOfAnotherMakesNoDifference_data() { privateFolderOrFresh_data(); }
    void recoveryFolderOfAnotherMakesNoDifference()
    {
        QFETCH(QString, standing);
        QFETCH(bool, fresh);
        if (standing == "foreign" && ::geteuid() != 0)
            QSKIP("Making a folder of another user needs root.");
        QTemporaryDir dir;
        const QString place = dir.filePath("quillmere-recovery-user");
        const QString target = dir.filePath("elsewhere");
        standAt(standing, place, target);
        // A file planted where the program looks, as its own would be named.
        const QString plantedIn = standing == "link" ? target : place;
        const QString planted = plantedIn + "/Quillmere recovery 2020-01-01 000000.txt";
        const bool plants = QFileInfo(plantedIn).isDir();
        if (plants) {
            QCOMPARE(::chmod(QFile::encodeName(plantedIn).constData(), 0700), 0);
            writeFile(planted, "planted");
            if (standing == "foreign")
                QCOMPARE(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
            restoreMode(standing, plantedIn);
        }

        const QString written = writeRecoveryFile(
            { place }, { { QStringLiteral("N"), QStringLiteral("text") } }, QDateTime::currentDateTime());
        QVERIFY(!written.isEmpty());
        QCOMPARE(QFileInfo(written).absolutePath() == place, !fresh);
        QVERIFY(isPrivateFolder(QFileInfo(written).absolutePath()));

        const QStringList offered = takeRecoveryFilesToOffer({ place });
        QStringList expected { QFileInfo(written).absolutePath() + "/Offered/"
            + QFileInfo(written).fileName() };
        // In a folder of ours that others may not write into, the file is
        // ours too.
        const bool plantedOffered = standing.startsWith("dir");
        if (plantedOffered)
            expected.prepend(place + "/Offered/" + QFileInfo(planted).fileName());
        QCOMPARE(offered, expected);
        if (plants && !plantedOffered)
            QCOMPARE(readFile(planted), QByteArray("planted"));
    }

    // In a private folder of ours, a recovery file is offered only when it is
    // a file of ours: not a link, not another user's.
    void recoveryFilesOfOthersAreNotOffered_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("offered");
        QTest::newRow("ours") << "ours" << true;
        QTest::newRow("a link to a file of ours") << "link" << false;
        QTest::newRow("another user's") << "foreign" << false;
    }
    void recoveryFilesOfOthersAreNotOffered()
    {
        QFETCH(QString, file);
        QFETCH(bool, offered);
        if (file == "foreign" && ::geteuid() != 0)
            QSKIP("Making a file of another user needs root.");
        QTemporaryDir dir;
        const QString folder = dir.filePath("Recovery");
        QVERIFY(makePrivateFolder(folder));
        const QString name = "Quillmere recovery 2020-01-01 000000.txt";
        const QString path = folder + "/" + name;
        const QString elsewhere = dir.filePath("elsewhere.txt");
        if (file == "link") {
            writeFile(elsewhere, "text");
            QVERIFY(QFile::link(elsewhere, path));
        } else {
            writeFile(path, "text");
            if (file == "foreign")
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        const QStringList got = takeRecoveryFilesToOffer({ folder });
        QCOMPARE(got, offered ? QStringList { folder + "/Offered/" + name } : QStringList {});
        if (!offered)
            QVERIFY(QFileInfo(path).isSymLink() || QFileInfo::exists(path));
    }

    // Folders the program makes are its owner's only; a folder that is there
    // keeps its mode.
    void foldersAreOwnerOnly_data()
    {
        QTest::addColumn<QString>("existing"); // below the temporary folder, mode 0755; empty: none
        QTest::addColumn<QString>("made");
        QTest::newRow("one folder") << QString() << "Quillmere";
        QTest::newRow("a folder and the folders above it") << QString() << "share/Quillmere/Notes";
        QTest::newRow("below one that exists") << "share"
                                               << "share/Quillmere";
        QTest::newRow("one that exists") << "Quillmere"
                                         << "Quillmere";
    }
    void foldersAreOwnerOnly()
    {
        QFETCH(QString, existing);
        QFETCH(QString, made);
        QTemporaryDir dir;
        const QDir top(dir.path());
        if (!existing.isEmpty()) {
            QVERIFY(top.mkpath(existing));
            setMode(top.filePath(existing), 0755);
        }
        QVERIFY(makePrivateFolder(top.filePath(made)));
        for (QString part = made; !part.isEmpty();
             part = QFileInfo(part).path() == "." ? QString() : QFileInfo(part).path())
            QCOMPARE(modeOf(top.filePath(part)), part == existing ? 0755 : 0700);
    }

    void noteStoreMakesAPrivateNotesFolder()
    {
        QTemporaryDir dir;
        NoteStore store;
        store.open(dir.path());
        QCOMPARE(modeOf(dir.filePath("Notes")), 0700);
    }

    void makingAFolderWhereAFileIsFails()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("file"), "x");
        QVERIFY(!makePrivateFolder(dir.filePath("file")));
        QVERIFY(!makePrivateFolder(dir.filePath("file/below")));
    }

    // A link placed in the notes folder (for Settings.ini and FTabs.ini, the
    // program folder) is not written through when it leads out of the
    // folder, dangling or not; the file it points to stays as it was, none is
    // created, and the user hears "Unable to write to <path>". A link to
    // another file of the folder is harmless.
    void writesDoNotFollowLinksOut_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("link"); // where the note's file points
        QTest::addColumn<bool>("refused");
        for (const Writer w : { Writer::NoteText, Writer::Import, Writer::Lock, Writer::Unlock,
                 Writer::Settings, Writer::FloatingList }) {
            const QByteArray name = writerName(w).toUtf8();
            QTest::addRow("%s, to a file outside", name.constData()) << w << "outside/victim" << true;
            QTest::addRow("%s, to a missing file outside", name.constData()) << w << "outside/new" << true;
            QTest::addRow("%s, through a link inside to outside", name.constData())
                << w << "notes/hop" << true;
            QTest::addRow("%s, to a file of the folder", name.constData()) << w << "notes/other" << false;
            QTest::addRow("%s, to a file of a subfolder", name.constData())
                << w << "notes/sub/other" << false;
        }
    }
    void writesDoNotFollowLinksOut()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, link);
        QFETCH(bool, refused);
        QTemporaryDir dir, sources;
        const QDir top(dir.path());
        const QString notes = top.filePath("notes");
        writeFile(top.filePath("outside/victim"), "not a note");
        writeFile(top.filePath("notes/other"), "other");
        writeFile(top.filePath("notes/sub/other"), "other");
        QVERIFY(QFile::link(top.filePath("outside/victim"), top.filePath("notes/hop")));
        const QString target = targetOf(writer, notes);
        QVERIFY(QFile::link(top.filePath(link), target));

        const QString error = runWriter(writer, notes, sources.path());
        if (refused) {
            QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(target)));
            QCOMPARE(readFile(top.filePath("outside/victim")), QByteArray("not a note"));
            QVERIFY(!QFile::exists(top.filePath("outside/new")));
            QCOMPARE(filesIn(top.filePath("outside")), QStringList { "victim" });
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }

    void noteListIsNotWrittenThroughALinkOut()
    {
        QTemporaryDir dir;
        const QDir top(dir.path());
        writeFile(top.filePath("outside/list"), "Other\r\n");
        QVERIFY(top.mkpath("Notes"));
        QVERIFY(QFile::link(top.filePath("outside/list"), top.filePath("Notes/Tabs.ini")));
        NoteStore store;
        store.open(dir.path());
        QString error;
        QVERIFY(!store.saveList(&error));
        QCOMPARE(error,
            QStringLiteral("Unable to write to %1")
                .arg(QDir::toNativeSeparators(top.filePath("Notes/Tabs.ini"))));
        QCOMPARE(readFile(top.filePath("outside/list")), QByteArray("Other\r\n"));
    }

    // A pipe (or any file that is not a regular one) in the place of a file
    // the program reads at start is refused at once with the message an
    // unreadable file gets; the program never waits on it, and never writes
    // over it.
    void pipesAreNotReadFiles_data()
    {
        QTest::addColumn<QString>("file"); // in the program folder
        QTest::newRow("Settings.ini") << "Settings.ini";
        QTest::newRow("FTabs.ini") << "FTabs.ini";
        QTest::newRow("Alarm.dat") << "Alarm.dat";
        QTest::newRow("Tabs.ini") << "Notes/Tabs.ini";
    }
    void pipesAreNotReadFiles()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const PipeWaitBreaker breaker(path);

        QString message;
        QString expected;
        if (file == "Settings.ini") {
            QCOMPARE(rewriteSettingsFile(
                         path, [](IniFile &ini) { ini.writeInt("Settings", "Top", 1); }, &message),
                SettingsRewrite::NotRead);
            expected = unableToReadText(path);
        } else if (file == "FTabs.ini") {
            QVERIFY(IniFile(path).unreadable());
            QCOMPARE(loadFloatingNames(path), QStringList {});
            QVERIFY(!saveFloatingNames(path, { "A" }, &message));
            expected = unableToWriteText(path);
        } else if (file == "Alarm.dat") {
            AlarmStore alarms(path);
            QCOMPARE(alarms.load().status, AlarmFileRead::Unreadable);
            message = alarms.takeNotice();
            expected = QStringLiteral("Unable to read the reminders in %1: not a regular file.")
                           .arg(QDir::toNativeSeparators(path));
            QVERIFY2(message.startsWith(expected), qPrintable(message));
            message = expected;
        } else {
            NoteStore store;
            store.open(dir.path());
            QCOMPARE(store.noteList(), QStringList { "New Note 0" });
            expected = QStringLiteral("The list of notes %1 could not be read.")
                           .arg(QDir::toNativeSeparators(path));
            message = store.openNotice().left(expected.size());
            // Set aside as it is, a pipe still.
            QFileInfo keptAs(path + ".damaged");
            QVERIFY(!keptAs.isFile() && keptAs.exists());
        }
        QCOMPARE(message, expected);
        QVERIFY(!breaker.waited());
        if (file != "Notes/Tabs.ini") {
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        }
    }

    // What a writer killed before its rename leaves is removed at the next
    // start; when it holds plain text, its bytes are zeros before it goes.
    // The names are those the writers leave: the target's name, a dot and
    // six letters Qt draws at random (these were seen in a trace of a
    // save). Nothing else is touched: notes whose names look alike, the
    // user's own copies, other files, links, folders.
    void leftoverTemporaryFiles_data()
    {
        QTest::addColumn<QString>("made"); // "file:", "link:" or "dir:" and a name
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("zeroed");
        QTest::newRow("a note's save or unlock") << "file:Note.txt.pVuhUm" << true << true;
        QTest::newRow("a locked note's save") << "file:Secret.qmk.KWytSt" << true << false;
        QTest::newRow("the note list") << "file:Tabs.ini.omeNHy" << true << false;
        QTest::newRow("the settings") << "file:Settings.ini.QwErTy" << true << false;
        QTest::newRow("the alarms") << "file:Alarm.dat.xYzzYx" << true << false;
        QTest::newRow("a hidden note's save") << "file:.hidden.txt.aBcDeF" << true << true;
        QTest::newRow("a save in capitals") << "file:NOTE.TXT.aBcDeF" << true << true;
        QTest::newRow("the custom tray icon") << "file:CustomIco.bmp.qWeRtY" << true << false;
        QTest::newRow("a note named like a temporary file") << "file:x.txt.ab.txt" << false << false;
        QTest::newRow("a note") << "file:Note.txt" << false << false;
        QTest::newRow("a user's copy") << "file:Settings.ini.backup" << false << false;
        QTest::newRow("a user's copy, capitalised") << "file:Tabs.ini.Backup" << false << false;
        QTest::newRow("a user's copy, in capitals") << "file:Note.txt.BEFORE" << false << false;
        QTest::newRow("digits") << "file:Note.txt.old123" << false << false;
        QTest::newRow("five letters") << "file:Note.txt.aBcDe" << false << false;
        QTest::newRow("seven letters") << "file:Note.txt.aBcDeFg" << false << false;
        QTest::newRow("another program's file") << "file:photo.jpg.aBcDeF" << false << false;
        QTest::newRow("a link") << "link:Note.txt.aBcDeF" << false << false;
        QTest::newRow("a folder") << "dir:Note.txt.aBcDeF" << false << false;
    }
    void leftoverTemporaryFiles()
    {
        QFETCH(QString, made);
        QFETCH(bool, removed);
        QFETCH(bool, zeroed);
        QTemporaryDir dir, elsewhere;
        const QDir notes(dir.path());
        const QByteArray content = "plain text of a note\r\n";
        const QString kind = made.section(':', 0, 0);
        const QString name = made.section(':', 1);
        // The same bytes on disk under another name, to see what became of
        // them.
        const QString evidence = elsewhere.filePath("evidence");
        if (kind == "file") {
            writeFile(notes.filePath(name), content);
            QCOMPARE(::link(QFile::encodeName(notes.filePath(name)).constData(),
                         QFile::encodeName(evidence).constData()),
                0);
        } else if (kind == "link") {
            writeFile(evidence, content);
            QVERIFY(QFile::link(evidence, notes.filePath(name)));
        } else {
            QVERIFY(notes.mkdir(name));
        }
        writeFile(notes.filePath("Kept.txt"), "a note");

        QCOMPARE(removeLeftoverTemporaryFiles(notes.path()), removed ? 1 : 0);
        QCOMPARE(
            QFileInfo::exists(notes.filePath(name)) || QFileInfo(notes.filePath(name)).isSymLink(), !removed);
        QCOMPARE(readFile(notes.filePath("Kept.txt")), QByteArray("a note"));
        if (kind != "dir")
            QCOMPARE(readFile(evidence), zeroed ? QByteArray(content.size(), '\0') : content);
    }

    // What an import batch killed before its renames leaves is swept at the
    // next start too: it draws only names the sweep knows for its own (of
    // all six-letter suffixes, 3 in 64 look like a user's word). Enough
    // files that a batch drawing from them all would leave some; locked
    // ones, which the sweep need not zero first.
    void importBatchLeavesOnlyWhatTheSweepRemoves()
    {
        QTemporaryDir dir;
        const QDir notes(dir.path());
        constexpr int kFiles = 200;
        AtomicFileBatch batch;
        for (int i = 0; i < kFiles; ++i)
            QVERIFY(batch.add(notes.filePath(QStringLiteral("Note %1.qmk").arg(i)), "imported"));
        QCOMPARE(filesIn(notes.path()).size(), kFiles);
        // As if the program had been killed here and started again.
        QCOMPARE(removeLeftoverTemporaryFiles(notes.path()), kFiles);
        QCOMPARE(filesIn(notes.path()), QStringList {});
    }

    void noteStoreRemovesLeftoversWhenItOpens()
    {
        QTemporaryDir dir;
        const QDir notes(dir.filePath("Notes"));
        writeFile(notes.filePath("Tabs.ini"), "Note\r\n");
        writeFile(notes.filePath("Note.txt"), "saved");
        writeFile(notes.filePath("Note.txt.pVuhUm"), "being saved");
        NoteStore store;
        store.open(dir.path());
        QCOMPARE(filesIn(notes.path()), (QStringList { "Note.txt", "Tabs.ini" }));
        QCOMPARE(readFile(notes.filePath("Note.txt")), QByteArray("saved"));
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "test_private_files.moc"
