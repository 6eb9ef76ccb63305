#include "platform/system/termination_watch.h"

#include <QMetaObject>

#include <mutex>

#include <windows.h>

namespace {

// The console control handler runs on a thread of its own: it hands the
// request to the watch's thread, or holds it until a watch exists.
std::mutex guard;
bool installed = false;
bool held = false; // a request that no watch has taken yet
TerminationWatch *waiting = nullptr; // the watch that takes the next request
HANDLE handled = nullptr; // set once a watch has delivered its request

void deliver(TerminationWatch *watch)
{
    QMetaObject::invokeMethod(
        watch,
        [watch] {
            emit watch->terminationRequested();
            SetEvent(handled);
        },
        Qt::QueuedConnection);
}

BOOL WINAPI onConsoleControl(DWORD type)
{
    {
        const std::lock_guard lock(guard);
        if (waiting) {
            deliver(waiting);
            waiting = nullptr;
        } else {
            held = true;
        }
    }
    // After a close, log-off or shutdown the system ends the process as soon
    // as this returns: the close gets the few seconds the system allows.
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(handled, 5000);
    return TRUE;
}

} // namespace

bool installTerminationWatch()
{
    const std::lock_guard lock(guard);
    if (installed)
        return true;
    handled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    installed = handled && SetConsoleCtrlHandler(onConsoleControl, TRUE);
    return installed;
}

TerminationWatch::TerminationWatch(QObject *parent)
    : QObject(parent)
{
    const std::lock_guard lock(guard);
    if (held) {
        held = false;
        deliver(this);
    } else {
        waiting = this;
    }
}

TerminationWatch::~TerminationWatch()
{
    const std::lock_guard lock(guard);
    if (waiting == this)
        waiting = nullptr;
}
