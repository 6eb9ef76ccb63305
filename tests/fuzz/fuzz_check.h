#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// A broken invariant must stop the fuzzer like a crash does, with a line that
// says which one; a plain assert would vanish from a release build.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);           \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// Reads small values off the front of the input to steer a target's edits;
// past the end it gives zeros, so every input is a valid run.
class FuzzBytes
{
public:
    FuzzBytes(const unsigned char *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    unsigned char byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    bool empty() const { return m_pos >= m_size; }
    // Up to `max` bytes, as they are.
    QByteArray take(size_t max)
    {
        const size_t n = std::min(max, m_size - m_pos);
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    QByteArray rest() { return take(m_size - m_pos); }

private:
    const unsigned char *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// One scratch folder for the whole run: the targets that read files write
// their input there. Removed at exit by QTemporaryDir.
inline const QString &fuzzScratchDir()
{
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(dir.errorString()));
        std::abort();
    }
    static const QString path = dir.path();
    return path;
}

// The names in the scratch folder, for checks that nothing was left behind.
inline QStringList fuzzScratchEntries()
{
    return QDir(fuzzScratchDir())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The password of the locked-note target; the seed maker locks with it.
inline QString fuzzPassword()
{
    return QStringLiteral("fuzz p\u00e4ssword");
}
