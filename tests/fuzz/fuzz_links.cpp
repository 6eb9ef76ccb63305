// Link detection: any text gives spans inside it, in order and apart, each a
// token that reads as a link and opens its own target; the markup of the
// floating notes wraps as many tokens as the editor highlights.
#include "fuzz_check.h"

#include "core/editor/link_markup.h"
#include "core/editor/link_spans.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QList<LinkSpan> spans = findLinkSpans(text);
    qsizetype end = 0;
    for (const LinkSpan &span : spans) {
        FUZZ_CHECK(span.start >= end && span.length > 0 && span.start + span.length <= text.size());
        const QString token = text.mid(span.start, span.length);
        FUZZ_CHECK(isLinkToken(token));
        FUZZ_CHECK(span.target == linkTarget(token));
        end = span.start + span.length;
    }

    // Tokens join back to their line.
    const QString line = text.left(std::min<qsizetype>(text.size(), 200));
    const QStringList tokens = splitAtSpaces(line);
    const QList<TokenRange> ranges = tokenRanges(line);
    FUZZ_CHECK(tokens.size() == ranges.size());
    for (qsizetype i = 0; i < tokens.size(); ++i)
        FUZZ_CHECK(line.mid(ranges[i].start, ranges[i].length) == tokens[i]);
    for (const QString &token : tokens)
        isMailAddress(token);

    const QString markup = detectUrls(text);
    if (!text.contains(QLatin1String("<link>")) && !text.contains(QLatin1String("</link>")))
        FUZZ_CHECK(markup.count(QLatin1String("<link>")) == spans.size());
    return 0;
}
