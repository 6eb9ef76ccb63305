#include "core/text/lines.h"

#include "core/io/atomic_write.h"
#include "core/io/private_files.h"
#include "core/locking/secure_wipe.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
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
    qsizetype start = 0;
    const LineFileFormat f = detectLineFileFormat(bytes, &start);
    if (format)
        *format = f;
    const QByteArrayView body = textPart(bytes).sliced(start);
    const bool mark = f.byteOrderMark && markInText;
    if (body.isEmpty())
        return mark ? QString(QChar(0xFEFF)) : QString();
    QString out;
    QChar *begin = nullptr;
    QChar *end = nullptr;
    if (f.encoding == TextEncoding::Utf8) {
        // Decoded straight into the result, the mark's place kept in front,
        // so that no larger copy is made and freed. A mark that follows the
        // file's is text (QString::fromUtf8 would drop it).
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        const qsizetype front = mark ? 1 : 0;
        out = QString(front + utf8.requiredSpace(body.size()), Qt::Uninitialized);
        begin = out.data();
        if (mark)
            *begin++ = QChar(0xFEFF);
        end = utf8.appendToBuffer(begin, body);
    } else {
        // Every legacy byte is one character, a line break its own.
        out = decodeTextAs(body, f.encoding);
        begin = out.data();
        end = begin + out.size();
    }
    QChar *const last = normalizeBreaks(begin, end);
    // What the dropped breaks left over at the end is text too.
    secureWipe(last, size_t(end - last) * sizeof(QChar));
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
