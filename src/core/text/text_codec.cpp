#include "core/text/text_codec.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef Q_OS_WIN
#include "core/locking/secure_wipe.h"
#endif

namespace {

#ifndef Q_OS_WIN
// Windows-1252, byte to character. The five bytes the code page leaves
// undefined (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 controls of the same
// value, so that every byte reads as a character and writes back as itself.
constexpr std::array<char16_t, 32> kCp1252High {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr std::array<char16_t, 256> makeCp1252Table()
{
    std::array<char16_t, 256> table {};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    return table;
}

constexpr std::array<char16_t, 256> kCp1252 = makeCp1252Table();

// The byte of a character, or -1 when Windows-1252 has none.
int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}
#endif

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Eight bytes at a time up to the next that is not ASCII: a long
        // note is mostly ASCII, and this check reads all of it.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t high = word & 0x8080808080808080ULL;
            if (high) {
                if constexpr (std::endian::native == std::endian::little)
                    p += std::countr_zero(high) / 8;
                break;
            }
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        char32_t code;
        const int length = utf8SequenceAt(p, end, &code);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Legacy;
}

QString legacyText(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes);
#else
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const char b : bytes)
        *o++ = QChar(kCp1252[static_cast<unsigned char>(b)]);
    return out;
#endif
}

QString decodeTextAs(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Legacy)
        return legacyText(bytes);
    // QString::fromUtf8 drops a leading byte order mark; the text keeps it.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

DecodedText decodeText(const QByteArray &bytes)
{
    const TextEncoding encoding = detectEncoding(bytes);
    return { decodeTextAs(bytes, encoding), encoding };
}

bool fitsLegacy(QStringView text)
{
#ifdef Q_OS_WIN
    QString copy = text.toString();
    bool ok = false;
    QByteArray bytes = legacyBytes(copy, &ok);
    secureWipe(bytes);
    secureWipe(copy.data(), size_t(copy.size()) * sizeof(QChar));
    return ok;
#else
    for (const QChar c : text)
        if (cp1252Byte(c.unicode()) < 0)
            return false;
    return true;
#endif
}

QByteArray legacyBytes(const QString &text, bool *ok)
{
#ifdef Q_OS_WIN
    // The code page's converter replaces what it lacks; only a round trip
    // shows whether every character made it.
    QByteArray bytes = text.toLocal8Bit();
    QString back = QString::fromLocal8Bit(bytes);
    const bool same = back == text;
    // Either may hold a password.
    secureWipe(back.data(), size_t(back.size()) * sizeof(QChar));
    if (!same)
        secureWipe(bytes);
    *ok = same;
    return same ? bytes : QByteArray();
#else
    // Checked before anything is built, so a password that does not fit
    // leaves no partial copy behind.
    if (!fitsLegacy(text)) {
        *ok = false;
        return {};
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    char *o = out.data();
    for (const QChar c : text)
        *o++ = char(cp1252Byte(c.unicode()));
    *ok = true;
    return out;
#endif
}

bool readsAsOtherUtf8(QByteArrayView legacyBytes)
{
    const bool ascii = std::all_of(
        legacyBytes.begin(), legacyBytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && isValidUtf8(legacyBytes);
}

QByteArray encodeText(const QString &text, TextEncoding preferred, TextEncoding *used)
{
    if (preferred == TextEncoding::Legacy) {
        bool ok = false;
        QByteArray bytes = legacyBytes(text, &ok);
        if (ok) {
            if (used)
                *used = TextEncoding::Legacy;
            return bytes;
        }
    }
    if (used)
        *used = TextEncoding::Utf8;
    return text.toUtf8();
}

QString decodeSystemText(const QByteArray &bytes)
{
    return decodeText(bytes).text;
}

QByteArray encodeSystemText(const QString &text)
{
    return text.toUtf8();
}
