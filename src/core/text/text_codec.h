#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The one rule for the bytes of text files (notes, Tabs.ini, ini files, names
// in a data file): bytes that are valid UTF-8 are UTF-8; anything else is the
// legacy 8-bit encoding the program's files were written in elsewhere:
// Windows-1252 here, the ANSI code page on Windows. The decision is made for
// a whole file, never per line, so a file reads as one encoding. Every legacy
// byte maps to a character and back, so a file is never turned into U+FFFD
// and its bytes survive a rewrite.

enum class TextEncoding
{
    Utf8,
    Legacy, // Windows-1252 here, the ANSI code page on Windows
};

struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);

// The length of the well-formed UTF-8 sequence at p, whose first byte is
// 0x80 or above, with end the end of the buffer; 0 when there is none: a
// continuation or overlong lead byte, a cut sequence, an overlong form, a
// surrogate or a code point above U+10FFFF. *code gets its code point.
// The one rule of what counts as UTF-8, for the check and the decoder alike.
inline int utf8SequenceAt(const unsigned char *p, const unsigned char *end, char32_t *code)
{
    const unsigned char c = *p;
    int follow;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    char32_t value;
    if (c >= 0xC2 && c <= 0xDF) {
        follow = 1;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        follow = 2;
        value = c & 0x0F;
        if (c == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (c == 0xED)
            high = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        follow = 3;
        value = c & 0x07;
        if (c == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (c == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0; // a continuation byte, an overlong lead, or no lead at all
    }
    if (end - p <= follow || p[1] < low || p[1] > high)
        return 0;
    value = (value << 6) | (p[1] & 0x3F);
    for (int i = 2; i <= follow; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    *code = value;
    return follow + 1;
}
// The encoding the rule gives these bytes.
TextEncoding detectEncoding(QByteArrayView bytes);

// Decodes by the rule. A leading UTF-8 byte order mark stays in the text as
// U+FEFF, so that writing the text back keeps it.
DecodedText decodeText(const QByteArray &bytes);
// Decodes in a known encoding (a piece of a file whose encoding was decided
// for the whole file). Bytes that are not valid UTF-8 never reach the UTF-8
// decoder through the rule.
QString decodeTextAs(QByteArrayView bytes, TextEncoding encoding);

// Whether legacy bytes would be read back by the rule as UTF-8, and so as
// other text: they are valid UTF-8 and not plain ASCII. A writer of a legacy
// file then writes UTF-8 instead.
bool readsAsOtherUtf8(QByteArrayView legacyBytes);
// Whether every character has a legacy byte.
bool fitsLegacy(QStringView text);
// Encodes in `preferred` when every character fits, else UTF-8; *used (optional) says which.
QByteArray encodeText(const QString &text, TextEncoding preferred, TextEncoding *used = nullptr);
// Windows-1252 (ANSI on Windows) bytes, or *ok = false and nothing when a
// character has no byte there.
QByteArray legacyBytes(const QString &text, bool *ok);
// Legacy bytes as text; every byte gives a character.
QString legacyText(QByteArrayView bytes);

// For text that is not kept in a file's own encoding: decodes by the rule,
// encodes UTF-8.
QString decodeSystemText(const QByteArray &bytes);
QByteArray encodeSystemText(const QString &text);
