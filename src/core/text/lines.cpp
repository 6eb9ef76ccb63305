#include "core/text/lines.h"

#include "core/io/atomic_write.h"
#include "core/io/private_files.h"
#include "core/locking/secure_wipe.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype kByteOrderMarkSize = 3;

// The line rules of splitLines on decoded text, in place: CR LF and a lone
// CR become LF, and the last line's break is dropped (it adds no line).
// Returns the new end. The text between breaks moves as a whole, found by
// the library's vectorised search rather than character by character.
QChar *normalizeBreaks(QChar *begin, QChar *end)
{
    const auto nextCr = [end](const QChar *from) {
        const qsizetype at = QStringView(from, end).indexOf(QLatin1Char('\r'));
        return at < 0 ? end : const_cast<QChar *>(from) + at;
    };
    QChar *to = nextCr(begin);
    const QChar *from = to;
    while (from < end) {
        // At a CR.
        *to++ = QLatin1Char('\n');
        ++from;
        if (from < end && *from == QLatin1Char('\n'))
            ++from;
        const QChar *stop = nextCr(from);
        std::memmove(to, from, size_t(stop - from) * sizeof(QChar));
        to += stop - from;
        from = stop;
    }
    if (to > begin && to[-1] == QLatin1Char('\n'))
        --to;
    return to;
}

// Decodes UTF-8 into `to` (room for a character per byte), turning CR LF
// and a lone CR into LF on the way: one pass over a large note instead of a
// check, a decode and a pass over the breaks. nullptr at the first bytes
// that are not valid UTF-8 by the rule of isValidUtf8 (the text is then
// legacy); what was written by then is the caller's to wipe.
QChar *decodeUtf8WithBreaks(QByteArrayView bytes, QChar *to)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kCr = 0x0D0D0D0D0D0D0D0DULL;
    while (p < end) {
        // Eight bytes at a time up to the next that is not ASCII or is a CR.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t cr = word ^ kCr; // a zero byte where a CR is
            // The lowest byte marked is exact (the borrow only runs upwards).
            const std::uint64_t special = (word & kHigh) | ((cr - kOnes) & ~cr & kHigh);
            int plain = 8;
            if (special) {
                if constexpr (std::endian::native != std::endian::little)
                    break;
                plain = std::countr_zero(special) / 8;
            }
            for (int i = 0; i < plain; ++i)
                to[i] = QChar(char16_t(p[i]));
            p += plain;
            to += plain;
            if (special)
                break;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            if (c == '\r') {
                *to++ = QLatin1Char('\n');
                if (p < end && *p == '\n')
                    ++p;
            } else {
                *to++ = QChar(char16_t(c));
            }
            continue;
        }
        char32_t code;
        const int length = utf8SequenceAt(p, end, &code);
        if (length == 0)
            return nullptr;
        p += length;
        if (QChar::requiresSurrogates(code)) {
            *to++ = QChar(QChar::highSurrogate(code));
            *to++ = QChar(QChar::lowSurrogate(code));
        } else {
            *to++ = QChar(char16_t(code));
        }
    }
    return to;
}

// Encoded in `encoding` (which fits), CR LF in place of each "\n" and after
// the last line, the mark in front when asked.
QByteArray encodeWithBreaks(const QString &text, TextEncoding encoding, bool mark)
{
    QByteArray plain = encodeText(text, encoding);
    // "\n" is this byte in either encoding, and the byte is nothing else.
    const qsizetype breaks = std::count(plain.cbegin(), plain.cend(), '\n');
    const qsizetype front = mark ? kByteOrderMarkSize : 0;
    QByteArray out(front + plain.size() + breaks + 2, Qt::Uninitialized);
    char *to = out.data();
    std::memcpy(to, kByteOrderMark, size_t(front));
    to += front;
    const char *from = plain.constData();
    const char *const end = from + plain.size();
    for (;;) {
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', size_t(end - from)));
        const char *stop = lf ? lf : end;
        std::memcpy(to, from, size_t(stop - from));
        to += stop - from;
        *to++ = '\r';
        *to++ = '\n';
        if (!lf)
            break;
        from = lf + 1;
    }
    secureWipe(plain);
    return out;
}

} // namespace

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    const qsizetype nul = bytes.indexOf('\0');
    const qsizetype end = nul < 0 ? bytes.size() : nul;
    const char *data = bytes.constData();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.append(QByteArray(data + start, i - start));
            if (c == '\r' && i + 1 < end && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < end)
        lines.append(QByteArray(data + start, end - start));
    return lines;
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    qsizetype total = 0;
    for (const QByteArray &line : lines)
        total += line.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (const QByteArray &line : lines) {
        out.append(line);
        out.append("\r\n", 2);
    }
    return out;
}

QByteArrayView textPart(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return QByteArrayView(bytes).first(nul < 0 ? bytes.size() : nul);
}

LineFileFormat detectLineFileFormat(const QByteArray &bytes, qsizetype *bodyStart)
{
    const QByteArrayView text = textPart(bytes);
    LineFileFormat format;
    format.encoding = detectEncoding(text);
    // In a legacy file these bytes are three characters of its first line.
    format.byteOrderMark = format.encoding == TextEncoding::Utf8
        && text.startsWith(QByteArrayView(kByteOrderMark, kByteOrderMarkSize));
    if (bodyStart)
        *bodyStart = format.byteOrderMark ? kByteOrderMarkSize : 0;
    return format;
}

QString decodeJoinedLines(const QByteArray &bytes, LineFileFormat *format, bool markInText)
{
    // The rule of detectLineFileFormat, decided while decoding.
    const QByteArrayView text = textPart(bytes);
    const bool markBytes = text.startsWith(QByteArrayView(kByteOrderMark, kByteOrderMarkSize));
    const QByteArrayView body = markBytes ? text.sliced(kByteOrderMarkSize) : text;
    LineFileFormat f { TextEncoding::Utf8, markBytes };
    const bool mark = markBytes && markInText;
    QString out;
    QChar *last = nullptr;
    if (!body.isEmpty()) {
        // Decoded straight into the result, the mark's place kept in front,
        // so that no larger copy is made and freed.
        out = QString((mark ? 1 : 0) + body.size(), Qt::Uninitialized);
        QChar *begin = out.data();
        if (mark)
            *begin++ = QChar(0xFEFF);
        last = decodeUtf8WithBreaks(body, begin);
        if (last) {
            if (last > begin && last[-1] == QLatin1Char('\n'))
                --last; // the last line's break adds no line
        } else {
            // Not UTF-8: the whole text is legacy, the mark's bytes its first
            // characters. Every legacy byte is one character, a break its own.
            secureWipe(out);
            f = { TextEncoding::Legacy, false };
            out = decodeTextAs(text, f.encoding);
            QChar *const legacyEnd = out.data() + out.size();
            last = normalizeBreaks(out.data(), legacyEnd);
            // What the dropped breaks left over at the end is text too.
            secureWipe(last, size_t(legacyEnd - last) * sizeof(QChar));
        }
    }
    if (format)
        *format = f;
    if (body.isEmpty())
        return mark ? QString(QChar(0xFEFF)) : QString();
    out.resize(last - out.constData());
    return out;
}

QStringList splitTextLines(const QByteArray &bytes, LineFileFormat *format)
{
    LineFileFormat f;
    QString joined = decodeJoinedLines(bytes, &f);
    if (format)
        *format = f;
    // No text is no line; the empty text of a lone break is one empty line.
    if (textPart(bytes).size() <= (f.byteOrderMark ? kByteOrderMarkSize : 0))
        return {};
    QStringList out = joined.split(QLatin1Char('\n'));
    // One line shares the joined text's buffer: it is the result.
    if (joined.isDetached())
        secureWipe(joined);
    return out;
}

QByteArray joinTextLines(const QStringList &lines, const LineFileFormat &format, TextEncoding *used)
{
    TextEncoding encoding = TextEncoding::Utf8;
    if (format.encoding == TextEncoding::Legacy) {
        // One encoding for the whole file: a reader decides for all of it.
        encoding = TextEncoding::Legacy;
        for (const QString &line : lines) {
            if (!fitsLegacy(line)) {
                encoding = TextEncoding::Utf8;
                break;
            }
        }
    }
    const auto join = [&lines](TextEncoding e) {
        QList<QByteArray> raw;
        raw.reserve(lines.size());
        for (const QString &line : lines)
            raw.append(encodeText(line, e));
        QByteArray joined = joinLines(raw);
        // The lines may be a note's unlocked text: no copy stays behind in
        // freed memory.
        for (QByteArray &line : raw)
            secureWipe(line);
        return joined;
    };
    QByteArray out = join(encoding);
    // Legacy bytes that happen to be valid UTF-8 (the line that was not is
    // gone, "Ã©" is left) would read back as other text: UTF-8 keeps it.
    if (encoding == TextEncoding::Legacy && readsAsOtherUtf8(textPart(out))) {
        encoding = TextEncoding::Utf8;
        secureWipe(out);
        out = join(encoding);
    }
    if (used)
        *used = encoding;
    if (format.byteOrderMark && encoding == TextEncoding::Utf8)
        out.prepend(kByteOrderMark, kByteOrderMarkSize);
    return out;
}

QByteArray encodeJoinedLines(const QString &text, const LineFileFormat &format, TextEncoding *used)
{
    // One encoding for the whole file, as joinTextLines decides it.
    TextEncoding encoding = TextEncoding::Utf8;
    if (format.encoding == TextEncoding::Legacy && fitsLegacy(text))
        encoding = TextEncoding::Legacy;
    QByteArray out;
    if (encoding == TextEncoding::Legacy) {
        out = encodeWithBreaks(text, encoding, false);
        // As in joinTextLines: legacy bytes that read as other UTF-8 are not kept.
        if (readsAsOtherUtf8(textPart(out))) {
            encoding = TextEncoding::Utf8;
            secureWipe(out);
        }
    }
    if (encoding == TextEncoding::Utf8)
        out = encodeWithBreaks(text, encoding, format.byteOrderMark);
    if (used)
        *used = encoding;
    return out;
}

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An I/O error part way is not the end of the file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QStringList> readTextLines(const QString &path, LineFileFormat *format)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return splitTextLines(*bytes, format);
}

bool writeTextLines(
    const QString &path, const QStringList &lines, QString *error, const LineFileFormat &format)
{
    return writeFileAtomically(path, joinTextLines(lines, format), error);
}
