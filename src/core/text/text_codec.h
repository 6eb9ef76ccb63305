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
