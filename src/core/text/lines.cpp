#include "core/text/lines.h"

#include "core/io/atomic_write.h"
#include "core/io/private_files.h"
#include "core/locking/secure_wipe.h"

#include <QFile>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype kByteOrderMarkSize = 3;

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

QStringList splitTextLines(const QByteArray &bytes, LineFileFormat *format)
{
    qsizetype start = 0;
    const LineFileFormat f = detectLineFileFormat(bytes, &start);
    if (format)
        *format = f;
    QStringList out;
    const auto raw = splitLines(start ? bytes.mid(start) : bytes);
    out.reserve(raw.size());
    for (const QByteArray &line : raw)
        out.append(decodeTextAs(line, f.encoding));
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
