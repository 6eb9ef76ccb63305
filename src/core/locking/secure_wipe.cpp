#include "core/locking/secure_wipe.h"

#include <cstring>

namespace {
// Called through a volatile pointer: the optimiser cannot prove what it
// points to, so the call is never removed.
void *(*const volatile wipeMemset)(void *, int, std::size_t) = std::memset;
}

void secureWipe(void *data, std::size_t size)
{
    if (data && size)
        wipeMemset(data, 0, size);
}

void secureWipe(QString &text)
{
    if (!text.isDetached()) {
        text.clear();
        return;
    }
    if (text.capacity() > 0)
        secureWipe(text.data(), std::size_t(text.capacity()) * sizeof(QChar));
    text.clear();
}

void secureWipe(QByteArray &bytes)
{
    if (!bytes.isDetached()) {
        // Writing through data() would detach and wipe only our copy.
        bytes.clear();
        return;
    }
    // The reserved space past the end may still hold an older, longer content.
    if (bytes.capacity() > 0)
        secureWipe(bytes.data(), std::size_t(bytes.capacity()));
    bytes.clear();
}
