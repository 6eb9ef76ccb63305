#include "core/locking/secure_wipe.h"

#include <QtGlobal>

#include <cstring>

namespace {
// Called through a volatile pointer: the optimiser cannot prove what it
// points to, so the call is never removed.
void *(*const volatile wipeMemset)(void *, int, std::size_t) = std::memset;
void *(*const volatile wipeMemcpy)(void *, const void *, std::size_t) = std::memcpy;

// Far more than the frames of a lock or unlock below its entry take.
constexpr std::size_t kStackWiped = 16 * 1024;
} // namespace

void secureWipe(void *data, std::size_t size)
{
    if (data && size)
        wipeMemset(data, 0, size);
}

void secureWipe(QByteArray &bytes)
{
    if (!bytes.isDetached()) {
        // Writing through data() would detach and wipe only our copy.
        bytes.clear();
        return;
    }
    // The whole allocation: the reserved space past the end may still hold
    // an older, longer content, and bytes taken off the front stay before it.
    auto &d = bytes.data_ptr();
    if (d.isMutable())
        secureWipe(d.data() - d.freeSpaceAtBegin(), std::size_t(d.constAllocatedCapacity()));
    bytes.clear();
}

void secureWipe(QString &text)
{
    auto &d = text.data_ptr();
    if (d.isMutable())
        secureWipe(d.data(), std::size_t(d.size + d.freeSpaceAtEnd()) * sizeof(char16_t));
    text.clear();
}

Q_NEVER_INLINE void wipeStackBelow()
{
    // This frame lies where the frames of the caller's last callees were.
    unsigned char area[kStackWiped];
    secureWipe(area, sizeof area);
    // The vector registers the last copies of plaintext went through still
    // hold some, to be saved on the stack again later: copies of zeros of
    // every size class of the C library's copy leave zeros in them instead.
    for (std::size_t size = 16; size <= 4096; size *= 2) {
        wipeMemcpy(area + kStackWiped / 2, area, size);
        wipeMemcpy(area + kStackWiped / 2 + 1, area + 3, size - 5);
    }
}
