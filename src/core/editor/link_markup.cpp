#include "core/editor/link_markup.h"

#include "core/editor/url_prefixes.h"
#include "core/text/lines.h"
#include "core/text/text_codec.h"

QList<TokenRange> tokenRanges(const QString &line)
{
    QList<TokenRange> out;
    qsizetype runStart = -1;
    auto closeRun = [&](qsizetype end) {
        if (runStart >= 0)
            out.append({ runStart, end - runStart });
        runStart = -1;
    };
    qsizetype i = 0;
    for (; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QChar::Null)
            break;
        if (c == QLatin1Char(' ')) {
            closeRun(i);
            out.append({ i, 1 });
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            closeRun(i);
        } else if (runStart < 0) {
            runStart = i;
        }
    }
    closeRun(i);
    return out;
}

QStringList splitAtSpaces(const QString &line)
{
    QStringList out;
    const auto ranges = tokenRanges(line);
    out.reserve(ranges.size());
    for (const TokenRange &r : ranges)
        out.append(line.mid(r.start, r.length));
    return out;
}

bool isMailAddress(const QString &token)
{
    // Blank means only characters up to the space, as the old trim saw it.
    bool blank = true;
    for (const QChar c : token)
        if (c.unicode() > 0x20) {
            blank = false;
            break;
        }
    if (blank)
        return false;
    if (token.indexOf(QLatin1Char('@')) < 1 || token.indexOf(QLatin1Char('.')) < 1)
        return false;
    const QChar last = token.back();
    return last != QLatin1Char('.') && last != QLatin1Char('@');
}

namespace {

// One pass over a line for one prefix: a line that does not hold the prefix
// anywhere is left alone; otherwise it is rebuilt from its tokens, wrapping
// those the prefix makes links. A token wrapped by an earlier pass begins with
// "<link>" and so is never wrapped twice.
void wrapPass(QString &line, const QString &prefix, bool mailRow)
{
    if (!line.contains(prefix))
        return;
    const QStringList tokens = splitAtSpaces(line);
    line.clear();
    for (const QString &token : tokens) {
        const bool link = mailRow ? isMailAddress(token) : token.startsWith(prefix);
        if (link)
            line += QLatin1String("<link>") + token + QLatin1String("</link>");
        else
            line += token;
    }
}

} // namespace

QString detectUrls(const QString &text)
{
    // The note files' line rules, applied to the text's UTF-8 bytes: UTF-8
    // holds every character, so only the line breaks change.
    const QList<QByteArray> raw = splitLines(text.toUtf8());
    QString out;
    out.reserve(text.size() + raw.size() * 2);
    for (const QByteArray &bytes : raw) {
        QString line = decodeTextAs(bytes, TextEncoding::Utf8);
        for (int row = 0; row < int(UrlPrefixes.size()); ++row) {
            const UrlPrefix &p = UrlPrefixes[row];
            wrapPass(line, QString::fromLatin1(p.scheme), row == MailPrefixRow);
            if (p.host)
                wrapPass(line, QString::fromLatin1(p.host), false);
        }
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}
