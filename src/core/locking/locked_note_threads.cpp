#include "core/locking/locked_note_threads.h"

#include "core/io/atomic_write.h"
#include "core/locking/secure_wipe.h"

#include <QFileDevice>

#include <system_error>

namespace {

// The write-back of an output file is started every MB, and a large one is
// synced every few MB.
constexpr qint64 kWriteBackStep = 1024 * 1024;
constexpr qint64 kEarlySyncStep = 4 * 1024 * 1024;

} // namespace

WipedBuffer::WipedBuffer(qsizetype size)
    : m_data(new std::uint8_t[size_t(size)])
    , m_size(size)
{
}

WipedBuffer::~WipedBuffer()
{
    secureWipe(m_data.get(), size_t(m_size));
}

HelperThread::HelperThread()
{
    try {
        m_thread = std::thread([this] { loop(); });
    } catch (const std::system_error &) {
    }
}

HelperThread::~HelperThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join(); // after the job under way, if any
}

void HelperThread::start(std::function<bool()> job)
{
    if (!m_thread.joinable()) {
        m_ok = job();
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_busy = true;
    }
    m_changed.notify_all();
}

bool HelperThread::idle()
{
    std::lock_guard lock(m_mutex);
    return !m_busy;
}

bool HelperThread::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    return m_ok;
}

void HelperThread::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_quit; });
        if (!m_busy)
            return;
        std::function<bool()> job = std::move(m_job);
        lock.unlock();
        const bool ok = job();
        // The job's frames held plaintext; this thread's stack outlives it.
        wipeStackBelow();
        lock.lock();
        m_ok = ok;
        m_busy = false;
        m_changed.notify_all();
    }
}

WriteBack::WriteBack(bool large)
{
#ifdef Q_OS_LINUX
    if (large)
        m_syncer = std::make_unique<HelperThread>();
#else
    Q_UNUSED(large);
#endif
}

void WriteBack::reached(const QFileDevice &file, qint64 end)
{
    if (end - m_started >= kWriteBackStep) {
        startWriteBack(file.handle(), m_started, end - m_started);
        m_started = end;
    }
    // A sync still under way is not waited for: the next write tries again.
    if (m_syncer && end - m_synced >= kEarlySyncStep && m_syncer->idle()) {
        m_ok = m_syncer->wait() && m_ok;
        m_syncer->start([fd = file.handle()] { return syncWrittenData(fd); });
        m_synced = end;
    }
}

bool WriteBack::finish()
{
    return !m_syncer || (m_syncer->wait() && m_ok);
}
