// The single-instance socket's place and its peer check: another user of the
// machine can neither take the socket's name first nor talk to the program.
#include "platform/system/local_channel.h"
#include "platform/system/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    // Records whether the variable was set, and its old value, before changing it, so the
    // destructor can tell "unset" from "set to empty". When set is false, the variable is removed
    // and value is ignored.
    ScopedEnv(const char *name, const QByteArray &value, bool set)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        // A variable that was set before gets its old value back, even an empty one. Only a
        // variable that was unset before is removed.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Kept as a bare pointer, so the name must stay valid until destruction. The string literals
    // passed here do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

#ifdef Q_OS_UNIX
// lstat reports a symbolic link's own mode, not its target's. The mask keeps the permission and
// special bits, so a folder made with 0700 gives 0700. A path that cannot be examined gives 0.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
#endif

} // namespace

class TestPrivateFolder : public QObject
{
    Q_OBJECT

private slots:
    // runtime: what XDG_RUNTIME_DIR names ("" unset); own: what already
    // stands at the fallback's place; expect: "runtime", "own" or "" (none).
    void privateRuntimeFolder_data()
    {
        // Rows whose "own" is empty vary only XDG_RUNTIME_DIR. Rows whose "runtime" is empty leave
        // it unset and put something at the fallback place instead.
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("expect");
        QTest::newRow("runtime folder, private") << "dir0700"
                                                 << ""
                                                 << "runtime";
        QTest::newRow("runtime folder open to others") << "dir0755"
                                                       << ""
                                                       << "own";
        QTest::newRow("runtime folder not writable") << "dir0500"
                                                     << ""
                                                     << "own";
        QTest::newRow("runtime folder is a link") << "link"
                                                  << ""
                                                  << "own";
        QTest::newRow("runtime folder missing") << "missing"
                                                << ""
                                                << "own";
        QTest::newRow("runtime unset") << ""
                                       << ""
                                       << "own";
        QTest::newRow("runtime relative") << "relative"
                                          << ""
                                          << "own";
        QTest::newRow("own folder kept from before") << ""
                                                     << "dir0700"
                                                     << "own";
        QTest::newRow("own place open to others") << ""
                                                  << "dir0777"
                                                  << "";
        QTest::newRow("own place not writable") << ""
                                                << "dir0500"
                                                << "";
        QTest::newRow("own place is a link") << ""
                                             << "link"
                                             << "";
        QTest::newRow("own place is a file") << ""
                                             << "file"
                                             << "";
        QTest::newRow("own place of another user") << ""
                                                   << "foreign"
                                                   << "";
    }
    void privateRuntimeFolder()
    {
#ifndef Q_OS_UNIX
        QSKIP("The folder rules are those of Unix.");
#else
        QFETCH(QString, runtime);
        QFETCH(QString, own);
        QFETCH(QString, expect);
        // Only the "own" column uses "foreign" here. Making it needs chown, which only root may
        // do.
        if ((runtime == "foreign" || own == "foreign") && ::getuid() != 0)
            QSKIP("Making a folder of another user needs root.");

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString base = tmp.path();
        // A private folder of the running user that the "link" rows point at. A link is then
        // expected to be refused for being a link, because its target would pass the folder
        // checks.
        const QString target = base + "/target";
        QVERIFY(QDir().mkpath(target));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0700) == 0);

        // Makes what a row names at path.
        auto make = [&](const QString &what, const QString &path) {
            // make() does nothing for "missing", "relative" or "", so those rows leave nothing at
            // the path.
            if (what.startsWith("dir")) {
                QVERIFY(QDir().mkpath(path));
                // The digits after "dir" are read as octal. For example, "dir0500" gives mid(3)
                // "0500", which becomes mode 0500: read and search for the owner only.
                QVERIFY(::chmod(QFile::encodeName(path).constData(), what.mid(3).toUInt(nullptr, 8)) == 0);
            } else if (what == "link") {
                QVERIFY(QFile::link(target, path));
            } else if (what == "file") {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else if (what == "foreign") {
                QVERIFY(QDir().mkpath(path));
                QVERIFY(::chmod(QFile::encodeName(path).constData(), 0700) == 0);
                // Gives the folder to user and group 65534. The test runs as root here, so that is
                // not the running user.
                QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
            }
        };

        const QString runtimePath = base + "/run";
        make(runtime, runtimePath);
        const QString tmpFolder = base + "/tmp";
        QVERIFY(QDir().mkpath(tmpFolder));
        // The test builds the fallback name itself, a fixed prefix followed by the user id under
        // TMPDIR, so it must match the name that privateRuntimeFolder uses.
        const QString ownPath = tmpFolder + "/quillmere-" + QString::number(::getuid());
        make(own, ownPath);

        // Points the fallback into the test's own temporary folder, not the real one. ScopedEnv
        // restores it when the test ends.
        const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmpFolder), true);
        // "run" is a relative path with nothing made for it. The row checks that a relative value
        // is refused and the fallback is used.
        const QByteArray runtimeValue
            = runtime == "relative" ? QByteArray("run") : QFile::encodeName(runtimePath);
        // The "runtime unset" row, whose runtime is empty, removes the variable for this test.
        const ScopedEnv xdg("XDG_RUNTIME_DIR", runtimeValue, !runtime.isEmpty());

        QString error;
        const QString folder = ::privateRuntimeFolder(&error);
        if (expect == "runtime") {
            QCOMPARE(folder, runtimePath);
        } else if (expect == "own") {
            QCOMPARE(folder, ownPath);
            // The fallback must end up private, including when it was created fresh because the
            // runtime folder was refused.
            QCOMPARE(modeOf(ownPath), mode_t(0700));
        } else {
            QCOMPARE(folder, QString());
            // On failure the result is empty, and the error message names the refused path.
            QVERIFY(error.contains(ownPath));
            // What was there stays as it was.
            QVERIFY(QFileInfo(ownPath).isSymLink() || QFileInfo(ownPath).exists());
            // A refused folder keeps its mode. It is not tightened to 0700.
            if (own == "dir0777")
                QCOMPARE(modeOf(ownPath), mode_t(0777));
        }
        // The server address is empty exactly when no folder is found. Otherwise it is the folder
        // followed by "/name".
        QCOMPARE(::privateServerAddress("name").isEmpty(), expect.isEmpty());
        if (!expect.isEmpty())
            QCOMPARE(::privateServerAddress("name"), folder + "/name");
#endif
    }

    void peerOfTheSameUser()
    {
#ifndef Q_OS_UNIX
        QSKIP("Peer credentials are checked on Unix.");
#else
        int fds[2];
        // Both ends of a socket pair belong to this process, so each peer is the current user.
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0);
        QVERIFY(localPeerIsCurrentUser(fds[0]));
        QVERIFY(localPeerIsCurrentUser(fds[1]));
        ::close(fds[0]);
        ::close(fds[1]);
        // Not a socket, or no descriptor: nobody can be vouched for.
        QVERIFY(!localPeerIsCurrentUser(-1));
        QTemporaryDir tmp;
        // An ordinary file, not a socket, so no peer credentials can be read from it.
        const int file = ::open(QFile::encodeName(tmp.filePath("f")).constData(), O_CREAT | O_RDWR, 0600);
        QVERIFY(file >= 0);
        QVERIFY(!localPeerIsCurrentUser(file));
        ::close(file);
#endif
    }

    // A request reaches the listener whole, up to its limit, once the
    // sender has hung up.
    void localRequests_data()
    {
        // The listener is given a 64-byte limit in listen(), so the 100000-byte row is expected to
        // arrive as its first 64 bytes. The empty row still produces one received signal, carrying
        // empty bytes.
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("heard");
        QTest::newRow("show") << QByteArray("show\n") << QByteArray("show\n");
        QTest::newRow("toggle") << QByteArray("toggle\n") << QByteArray("toggle\n");
        QTest::newRow("nothing") << QByteArray() << QByteArray();
        QTest::newRow("too long: cut") << QByteArray(100000, 'x') << QByteArray(64, 'x');
    }
    void localRequests()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, heard);
        QTemporaryDir tmp;
        const QString address = tmp.filePath("channel");
        // Before anyone listens at the address, sending reports NoListener rather than failing
        // some other way.
        QCOMPARE(sendLocalRequest(address, sent, 1000), LocalSendResult::NoListener);
        LocalListener listener;
        QString error;
        QVERIFY2(listener.listen(address, 64, &error), qPrintable(error));
        QSignalSpy received(&listener, &LocalListener::received);
        // The sender does not wait for the listener to read: a long request
        // fills the socket's buffer only so far before the time limit.
        QCOMPARE(sendLocalRequest(address, sent.left(64 * 1024), 1000), LocalSendResult::Sent);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toByteArray(), heard);
        // Two at once are told apart.
        QCOMPARE(sendLocalRequest(address, "one", 1000), LocalSendResult::Sent);
        QCOMPARE(sendLocalRequest(address, "two", 1000), LocalSendResult::Sent);
        // The count reaches 3: one from the first request, plus the two sent just above.
        QTRY_COMPARE(received.count(), 3);
        // The two requests are compared as a set because the order in which they arrive is not
        // fixed.
        QCOMPARE(
            (QSet<QByteArray> { received.at(1).at(0).toByteArray(), received.at(2).at(0).toByteArray() }),
            (QSet<QByteArray> { "one", "two" }));
    }

    // A socket left by a copy that crashed is replaced; the listener's own
    // socket is closed to others and goes with it.
    void leftSocketIsReplaced()
    {
#ifndef Q_OS_UNIX
        QSKIP("Unix-domain sockets only.");
#else
        QTemporaryDir tmp;
        const QString address = tmp.filePath("channel");
        const QByteArray path = QFile::encodeName(address);
        // The zero-initialised address leaves the path terminated by a zero byte after the copied
        // bytes.
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding creates the socket file. Closing without listen() leaves the file in place with
        // no listener, so a send finds NoListener.
        QVERIFY(::bind(left, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0);
        ::close(left); // the file stays, nobody listens
        QCOMPARE(sendLocalRequest(address, "show\n", 1000), LocalSendResult::NoListener);
        {
            LocalListener listener;
            QString error;
            // listen() must succeed even though a socket file already occupies the address.
            QVERIFY2(listener.listen(address, 64, &error), qPrintable(error));
            struct stat st;
            QVERIFY(::stat(path.constData(), &st) == 0);
            // Mode 0600: only the owner can connect to the listener's socket.
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QSignalSpy received(&listener, &LocalListener::received);
            QCOMPARE(sendLocalRequest(address, "show\n", 1000), LocalSendResult::Sent);
            QTRY_COMPARE(received.count(), 1);
        }
        // The listener went out of scope with the block above, and its socket file is expected to
        // go with it.
        QVERIFY(!QFileInfo::exists(address));
#endif
    }

    // A process of another user connects to our socket: it is not ours.
    void peerOfAnotherUser()
    {
#ifndef Q_OS_UNIX
        QSKIP("Peer credentials are checked on Unix.");
#else
        if (::getuid() != 0)
            QSKIP("Running a peer as another user needs root.");
        QTemporaryDir tmp;
        // Lets user 65534 search the temporary folder to reach the socket inside it.
        QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 0755) == 0);
        const QByteArray path = QFile::encodeName(tmp.filePath("s"));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(server >= 0);
        QVERIFY(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        // Connecting to a Unix-domain socket needs write permission on its file, so it is opened
        // to every user.
        QVERIFY(::chmod(path.constData(), 0777) == 0);
        QVERIFY(::listen(server, 1) == 0);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only system calls here: the child of a Qt program.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (s < 0 || ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                ::_exit(3);
            char c;
            // Blocks until the parent closes its end, so the connection stays open while the
            // parent checks the peer.
            [[maybe_unused]] const ssize_t n = ::read(s, &c, 1); // until the parent closes
            ::_exit(0);
        }
        const int peer = ::accept(server, nullptr, nullptr);
        // The result is taken before the descriptors are closed and the child is reaped. The
        // checks come last, so a failing check leaves neither a descriptor open nor the child
        // unreaped.
        const bool ours = peer >= 0 && localPeerIsCurrentUser(peer);
        if (peer >= 0)
            ::close(peer);
        ::close(server);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(peer >= 0);
        QVERIFY(!ours);
#endif
    }
};

// Runs the tests with an event loop but no GUI, which QSignalSpy and QTRY_COMPARE need.
QTEST_GUILESS_MAIN(TestPrivateFolder)
#include "test_private_folder.moc"
