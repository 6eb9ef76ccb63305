// The system services the program and quillmere-tool share: the user's tag,
// terminal echo around a password, and the system's request to end.
#include "platform/system/core_dumps.h"
#include "platform/system/echo_off.h"
#include "platform/system/session_type.h"
#include "platform/system/termination_watch.h"
#include "platform/system/user_tag.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

class TestSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before any signal is raised here: without the watch one would end
        // the test.
        QVERIFY(installTerminationWatch());
    }

    // The single-instance server is named with it: copies of the program
    // of one user, old and new, must find each other.
    void userTagNamesTheUser()
    {
        const QString tag = userTag();
        QVERIFY(!tag.isEmpty());
        QCOMPARE(userTag(), tag);
#ifdef Q_OS_UNIX
        QCOMPARE(tag, QString::number(::getuid()));
#else
        const QString user = qEnvironmentVariable("USERNAME");
        QCOMPARE(tag, user.isEmpty() ? QStringLiteral("user") : user);
#endif
    }

    // A Wayland session is told by either variable; the hot key then goes
    // through the desktop's shortcut service, also for a program that runs
    // through XWayland (DISPLAY set as well).
    void waylandSession_data()
    {
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("X11 session") << ""
                                     << "x11" << false;
        QTest::newRow("nothing said") << ""
                                      << "" << false;
        QTest::newRow("compositor socket") << "wayland-0"
                                           << "" << true;
        QTest::newRow("login manager") << ""
                                       << "wayland" << true;
        QTest::newRow("login manager, capitals") << ""
                                                 << "Wayland" << true;
        QTest::newRow("socket in an X11 login (nested)") << "wayland-1"
                                                         << "x11" << true;
        QTest::newRow("text console") << ""
                                      << "tty" << false;
    }
    void waylandSession()
    {
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, sessionType);
        QFETCH(bool, wayland);
        QCOMPARE(isWaylandSession(waylandDisplay, sessionType), wayland);
    }

    void echoOffOnStandardInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("echoBefore"); // terminals only
        QTest::addColumn<bool>("terminal");
        QTest::newRow("pipe") << "pipe" << false << false;
        QTest::newRow("file") << "file" << false << false;
        QTest::newRow("terminal echoing") << "terminal" << true << true;
        // What comes back is the terminal's own setting, not "echo on".
        QTest::newRow("terminal already silent") << "terminal" << false << true;
    }
    void echoOffOnStandardInput()
    {
#ifndef Q_OS_UNIX
        QSKIP("Standard input is redirected with POSIX calls here");
#else
        QFETCH(QString, input);
        QFETCH(bool, echoBefore);
        QFETCH(bool, terminal);

        int fd = -1; // becomes standard input
        int other = -1; // the pipe's write end, the terminal's master side
        if (input == "pipe") {
            int fds[2];
            QVERIFY(::pipe(fds) == 0);
            fd = fds[0];
            other = fds[1];
            QCOMPARE(::write(other, "pw\n", 3), 3);
        } else if (input == "file") {
            fd = ::open("/dev/null", O_RDONLY);
        } else {
            other = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (other < 0 || ::grantpt(other) != 0 || ::unlockpt(other) != 0)
                QSKIP("No pseudo-terminal here");
            fd = ::open(::ptsname(other), O_RDWR | O_NOCTTY);
        }
        QVERIFY(fd >= 0);
        const int savedStdin = ::dup(STDIN_FILENO);
        QVERIFY(savedStdin >= 0);
        const auto restore = qScopeGuard([&] {
            ::dup2(savedStdin, STDIN_FILENO);
            ::close(savedStdin);
            ::close(fd);
            if (other >= 0)
                ::close(other);
        });
        QVERIFY(::dup2(fd, STDIN_FILENO) == STDIN_FILENO);

        termios before {};
        if (terminal) {
            QVERIFY(::tcgetattr(fd, &before) == 0);
            if (echoBefore)
                before.c_lflag |= ECHO;
            else
                before.c_lflag &= ~tcflag_t(ECHO);
            QVERIFY(::tcsetattr(fd, TCSANOW, &before) == 0);
        }
        {
            const EchoOff echoOff;
            QCOMPARE(echoOff.onTerminal(), terminal);
            QCOMPARE(echoOff.active(), terminal);
            if (terminal) {
                termios during {};
                QVERIFY(::tcgetattr(fd, &during) == 0);
                QVERIFY(!(during.c_lflag & ECHO));
            }
        }
        if (terminal) {
            termios after {};
            QVERIFY(::tcgetattr(fd, &after) == 0);
            QCOMPARE(after.c_lflag, before.c_lflag);
        }
        if (input == "pipe") {
            // Nothing of what waits on a pipe is taken.
            char line[8] = {};
            QCOMPARE(::read(STDIN_FILENO, line, sizeof line), 3);
            QCOMPARE(QByteArray(line), QByteArray("pw\n"));
        }
#endif
    }

    // A signal that comes before the event loop watches waits for it.
    void requestBeforeTheWatchIsHeld()
    {
#ifndef Q_OS_UNIX
        QSKIP("Requests are raised as signals here");
#else
        QCOMPARE(std::raise(SIGTERM), 0);
        QVERIFY(installTerminationWatch()); // a second call keeps what is held
        TerminationWatch watch;
        QSignalSpy requested(&watch, &TerminationWatch::terminationRequested);
        QTRY_COMPARE(requested.count(), 1);
#endif
    }

    void signalRequestsTermination_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalRequestsTermination()
    {
#ifndef Q_OS_UNIX
        QSKIP("Requests are raised as signals here");
#else
        QFETCH(int, signal);
        TerminationWatch watch;
        QSignalSpy requested(&watch, &TerminationWatch::terminationRequested);
        QCOMPARE(std::raise(signal), 0);
        QTRY_COMPARE(requested.count(), 1);
#endif
    }

    // A second request does not start the close again; it is not lost
    // either: another watch gets it.
    void oneRequestPerWatch()
    {
#ifndef Q_OS_UNIX
        QSKIP("Requests are raised as signals here");
#else
        TerminationWatch first;
        QSignalSpy firstRequested(&first, &TerminationWatch::terminationRequested);
        QCOMPARE(std::raise(SIGTERM), 0);
        QCOMPARE(std::raise(SIGINT), 0);
        QTRY_COMPARE(firstRequested.count(), 1);

        TerminationWatch second;
        QSignalSpy secondRequested(&second, &TerminationWatch::terminationRequested);
        QTRY_COMPARE(secondRequested.count(), 1);
        QCOMPARE(firstRequested.count(), 1);
#endif
    }

    // Switched off in a child process, which ends with what it found: the
    // test itself stays dumpable. A limit raised first (as a user's shell
    // may have it) must come down too, soft and hard.
    void coreDumpsAreSwitchedOff()
    {
#ifndef Q_OS_UNIX
        QVERIFY(keepSecretsOutOfCoreDumps());
#else
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            rlimit limit;
            ::getrlimit(RLIMIT_CORE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_CORE, &limit);
            int found = keepSecretsOutOfCoreDumps() ? 0 : 1;
            if (::getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_cur != 0 || limit.rlim_max != 0)
                found |= 2;
#ifdef __linux__
            if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0)
                found |= 4;
#endif
            ::_exit(found);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // 1: the call said it failed; 2: a limit is not 0; 4: still dumpable.
        QCOMPARE(WEXITSTATUS(status), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestSystem)
#include "test_system.moc"
