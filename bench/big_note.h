#pragma once

// The large note the benchmarks read: about 10 MB in some 160,000 lines.
#include <QByteArray>
#include <QString>

inline constexpr qsizetype kNoteSize = 10 * 1024 * 1024;

// Lines of 17 to 103 characters (65 bytes on average with the break), a few
// with non-ASCII letters, CR LF after each, as the program writes them.
inline QByteArray bigNoteText()
{
    static const QString words
        = QString::fromUtf8("The quick brown fox jumps over the lazy dog; Grüße aus Köln, café crème. ");
    QString text;
    text.reserve(kNoteSize);
    int n = 0;
    qsizetype bytes = 0;
    while (bytes < kNoteSize) {
        const int length = 17 + (n * 37) % 87;
        QString line;
        while (line.size() < length)
            line += words;
        line.truncate(length);
        line.replace(0, 6, QString::number(n).rightJustified(6, QLatin1Char('0')));
        text += line;
        text += QLatin1String("\r\n");
        bytes += line.toUtf8().size() + 2;
        ++n;
    }
    return text.toUtf8();
}
