#include "core/text/line_normalizer.h"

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
