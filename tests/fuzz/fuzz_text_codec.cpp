// The text rule: any bytes decode, and the text written back in the encoding
// the rule chose gives the same bytes; line files read, written and read again
// give the same lines, also after one of them is taken out; the streaming
// line rules, fed the bytes in pieces, give what the line reader and writer
// give.
#include "fuzz_check.h"

#include "core/text/line_normalizer.h"
#include "core/text/lines.h"
#include "core/text/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const DecodedText decoded = decodeText(bytes);
    FUZZ_CHECK(decoded.encoding == detectEncoding(bytes));
    FUZZ_CHECK((decoded.encoding == TextEncoding::Utf8) == isValidUtf8(bytes));
    TextEncoding used;
    FUZZ_CHECK(encodeText(decoded.text, decoded.encoding, &used) == bytes);
    FUZZ_CHECK(used == decoded.encoding);
    FUZZ_CHECK(decodeTextAs(bytes, decoded.encoding) == decoded.text);
    if (decoded.encoding == TextEncoding::Legacy)
        FUZZ_CHECK(fitsLegacy(decoded.text));

    LineFileFormat format;
    const QStringList lines = splitTextLines(bytes, &format);
    const QByteArray written = joinTextLines(lines, format);
    LineFileFormat again;
    FUZZ_CHECK(splitTextLines(written, &again) == lines);
    FUZZ_CHECK(joinTextLines(lines, again) == written);

    // A list written back without one of its lines (a note taken off
    // Tabs.ini) still reads as the lines that are left.
    // (A first line that begins with U+FEFF is the one exception: in a line
    // file those bytes at the start are the byte order mark.)
    if (!lines.isEmpty()) {
        QStringList fewer = lines;
        fewer.removeAt(qsizetype(size) % lines.size());
        if (fewer.isEmpty() || !fewer.first().startsWith(QChar(0xFEFF)))
            FUZZ_CHECK(splitTextLines(joinTextLines(fewer, format)) == fewer);
    }

    // Three pieces, cut where the input's first bytes say.
    const qsizetype a = size > 0 ? qsizetype(data[0]) % (bytes.size() + 1) : 0;
    const qsizetype b = size > 1 ? a + qsizetype(data[1]) * 7 % (bytes.size() - a + 1) : a;
    LineNormalizer normalizer;
    QByteArray normalized;
    normalizer.feed(bytes.constData(), a, normalized);
    normalizer.feed(bytes.constData() + a, b - a, normalized);
    normalizer.feed(bytes.constData() + b, bytes.size() - b, normalized);
    normalizer.finish(normalized);
    FUZZ_CHECK(normalized == joinLines(splitLines(bytes)));
    return 0;
}
