#include "core/text/line_normalizer.h"

void LineNormalizer::feed(const char *data, qsizetype size, QByteArray &out)
{
    if (m_ended)
        return;
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            out.append(data + runStart, end - runStart);
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n' && c != '\0') {
            m_afterCr = false;
            m_lineOpen = true;
            continue;
        }
        flushRun(i);
        runStart = i + 1;
        if (c == '\0') {
            m_ended = true;
            m_afterCr = false;
            return;
        }
        if (c == '\n' && m_afterCr) {
            m_afterCr = false; // second half of a CR LF: already written
            continue;
        }
        out.append("\r\n", 2);
        m_afterCr = c == '\r';
        m_lineOpen = false;
    }
    flushRun(size);
}

void LineNormalizer::finish(QByteArray &out)
{
    if (m_lineOpen)
        out.append("\r\n", 2);
    m_lineOpen = false;
    m_afterCr = false;
    m_ended = true;
}
