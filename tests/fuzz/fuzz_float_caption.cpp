// A floating note's labels: any caption parses into runs whose text is the
// caption's minus its three kinds of tags; any note text gives runs whose
// text is the note's own characters, so nothing of a note is ever read as
// markup.
#include "fuzz_check.h"

#include "core/floating/link_caption.h"

namespace {

// The characters of a note's text as the text label shows them: line ends
// become breaks, a NUL ends the text, empty lines at the end show nothing.
QString shownCharacters(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QChar(0))
            break;
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // Caption markup: the runs' text is the caption without its tags, read
    // once from the left ("<</b>br>" leaves "<br>" as text, not a break).
    QString stripped;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype tagLength = 0;
        for (const char *tag : { "<b>", "</b>", "<br>", "<link>", "</link>" })
            if (QStringView(text).sliced(i).startsWith(QLatin1String(tag)))
                tagLength = qsizetype(qstrlen(tag));
        if (tagLength > 0) {
            i += tagLength;
        } else {
            stripped += text.at(i);
            ++i;
        }
    }
    QString joined;
    for (const CaptionRun &run : parseLinkCaption(text)) {
        FUZZ_CHECK(!run.lineBreak || run.text.isEmpty());
        joined += run.text;
    }
    FUZZ_CHECK(joined == stripped);

    // A note's text: every character comes through as text, in order.
    QString shown;
    for (const CaptionRun &run : textRunsFor(text)) {
        FUZZ_CHECK(!run.bold);
        FUZZ_CHECK(!run.lineBreak || run.text.isEmpty());
        shown += run.text;
    }
    FUZZ_CHECK(shown == shownCharacters(text));
    return 0;
}
