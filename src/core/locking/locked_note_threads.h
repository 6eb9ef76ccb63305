#pragma once

// The buffers and threads a large lock or unlock runs with, apart from the
// locked file's format: a wiped buffer for plaintext, the helper thread that
// ciphers beside the calling one, and the early write-back and sync of the
// output file.

#include <QtGlobal>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QFileDevice;

// A heap buffer that is wiped before it is freed: it holds plaintext.
class WipedBuffer
{
public:
    explicit WipedBuffer(qsizetype size);
    ~WipedBuffer();
    WipedBuffer(const WipedBuffer &) = delete;
    WipedBuffer &operator=(const WipedBuffer &) = delete;

    std::uint8_t *data() { return m_data.get(); }
    qsizetype size() const { return m_size; }
    void swap(WipedBuffer &other)
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    qsizetype m_size;
};

// A thread of a large lock or unlock besides the calling one. It runs one
// job at a time for the calling thread and is joined when its owner goes, so
// nothing outlives the call; it is declared after the buffers and ciphers its
// jobs use, so that it goes first. When no thread can be started the jobs
// run inline.
class HelperThread
{
public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread &) = delete;
    HelperThread &operator=(const HelperThread &) = delete;

    // Starts a job; the one before must have been waited for.
    void start(std::function<bool()> job);
    // Whether the job started last is done, without waiting for it.
    bool idle();
    // Waits for the job started last: what it returned, true when none ran.
    bool wait();

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<bool()> m_job;
    bool m_busy = false;
    bool m_quit = false;
    bool m_ok = true;
    std::thread m_thread;
};

// Keeps the sync before a large output file's rename short. The write-back
// of every MB written is started at once, and for a large file a thread of
// its own syncs what was written every few MB: a sync waits on the disk, not
// the processor, so it overlaps the ciphering. A failed early sync fails
// finish(), as the system reports a write error to one sync only. Declared
// after the file it syncs, so that its thread is joined before the file is
// closed.
class WriteBack
{
public:
    explicit WriteBack(bool large);

    // The file has been written up to end.
    void reached(const QFileDevice &file, qint64 end);
    // Waits for the early sync under way; whether all of them succeeded.
    bool finish();

private:
    qint64 m_started = 0;
    qint64 m_synced = 0;
    bool m_ok = true;
    std::unique_ptr<HelperThread> m_syncer;
};
