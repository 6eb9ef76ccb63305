#include "core/text/line_normalizer.h"

#include <QtEndian>

#include <bit>
#include <cstdint>

namespace {

// Where the first byte below 14 is among the 8 at p (LF, CR and NUL are;
// ordinary text bytes are not), or 8 when none is. A borrow in the
// subtraction can mark bytes after the first low one, never before it.
int firstLowByte(const char *p)
{
    const auto word = qFromLittleEndian<quint64>(p);
    const quint64 low = (word - 0x0e0e0e0e0e0e0e0eULL) & ~word & 0x8080808080808080ULL;
    return low ? std::countr_zero(low) / 8 : 8;
}

} // namespace

void LineNormalizer::feed(const char *data, qsizetype size, QByteArray &out)
{
    if (m_ended || size == 0)
        return;
    qsizetype i = 0;
    if (m_afterCr) {
        m_afterCr = false;
        if (data[0] == '\n')
            i = 1; // second half of a CR LF whose break is already written
    }
    // Bytes from runStart on go out as they are, in one append: text that is
    // already CR LF needs no other. The run breaks only where a byte is put
    // in or where the text ends.
    qsizetype runStart = i;
    while (i < size) {
        // Eight ordinary bytes at a time, while eight are left.
        if (size - i >= 8) {
            const int skip = firstLowByte(data + i);
            i += skip;
            if (skip == 8)
                continue;
        }
        const auto c = uchar(data[i]);
        if (c > '\r') {
            ++i;
            continue;
        }
        if (c == '\r') {
            if (i + 1 < size && data[i + 1] == '\n') {
                i += 2;
                continue;
            }
            // A lone CR, or one whose LF may begin the next piece: the
            // break is written now and such an LF is dropped.
            out.append(data + runStart, i + 1 - runStart);
            out.append('\n');
            runStart = ++i;
            m_afterCr = i == size;
        } else if (c == '\n') {
            out.append(data + runStart, i - runStart);
            out.append('\r');
            runStart = i++; // the LF itself starts the next run
        } else if (c == '\0') {
            out.append(data + runStart, i - runStart);
            if (i > 0)
                m_lineOpen = data[i - 1] != '\r' && data[i - 1] != '\n';
            m_ended = true;
            return;
        } else {
            ++i;
        }
    }
    out.append(data + runStart, size - runStart);
    m_lineOpen = data[size - 1] != '\r' && data[size - 1] != '\n';
}

void LineNormalizer::finish(QByteArray &out)
{
    if (m_lineOpen)
        out.append("\r\n", 2);
    m_lineOpen = false;
    m_afterCr = false;
    m_ended = true;
}
