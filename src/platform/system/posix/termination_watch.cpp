#include "platform/system/termination_watch.h"

#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may do next to nothing: it writes a byte, and the event
// loop reads it. Until a watch reads it, the byte waits in the pipe.
int signalPipe[2] = { -1, -1 };

void onTerminationSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

} // namespace

bool installTerminationWatch()
{
    if (signalPipe[0] >= 0)
        return true;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return false;
    signalPipe[0] = fds[0];
    signalPipe[1] = fds[1];
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    const bool term = sigaction(SIGTERM, &sa, nullptr) == 0;
    const bool interrupt = sigaction(SIGINT, &sa, nullptr) == 0;
    return term && interrupt;
}

TerminationWatch::TerminationWatch(QObject *parent)
    : QObject(parent)
{
    if (signalPipe[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        notifier->setEnabled(false);
        emit terminationRequested();
    });
}

TerminationWatch::~TerminationWatch() = default;
