#pragma once

#include <QByteArray>

// The line rules of splitLines()/joinLines() applied to a stream fed in
// pieces of any size: CR, LF and CR LF all become CR LF, a NUL ends the text,
// and a last line without a break gets one. Feeding a whole text and then
// calling finish() gives exactly joinLines(splitLines(text)), without ever
// holding the text whole.
class LineNormalizer
{
public:
    // Appends the normalised form of the piece to out.
    void feed(const char *data, qsizetype size, QByteArray &out);
    // Ends the text: appends the break a last unfinished line still needs.
    void finish(QByteArray &out);
    // True once a NUL was seen: everything fed afterwards is ignored.
    bool ended() const { return m_ended; }

private:
    bool m_afterCr = false; // the previous byte was a CR (an LF now is its pair)
    bool m_lineOpen = false; // bytes of a line were given without its break
    bool m_ended = false;
};
