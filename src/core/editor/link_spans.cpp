/*
 * Decides, token by token, which parts of a plain text are links and what each opens:
 * findLinkSpans cuts the text with tokenRanges, isLinkToken applies the same prefix table and mail
 * rule as the markup passes, and linkTarget turns each link token into what to open.
 */
#include "core/editor/link_spans.h"

#include "core/editor/link_markup.h"
#include "core/editor/url_prefixes.h"

bool isLinkToken(const QString &token)
{
    for (int row = 0; row < int(UrlPrefixes.size()); ++row) {
        // The mail row's "@" makes no link by prefix; mail addresses are judged by isMailAddress
        // below.
        if (row == MailPrefixRow)
            continue;
        const UrlPrefix &p = UrlPrefixes[row];
        if (token.startsWith(QLatin1String(p.scheme)) || (p.host && token.startsWith(QLatin1String(p.host))))
            return true;
    }
    return isMailAddress(token);
}

QString linkTarget(const QString &linkText)
{
    for (int row = 0; row < int(UrlPrefixes.size()); ++row)
        if (row != MailPrefixRow && linkText.startsWith(QLatin1String(UrlPrefixes[row].scheme)))
            return linkText;
    // A mail address before a host prefix: the markup passes try the mail
    // rule first, so "www.x@y.org" is a mail link there too.
    if (isMailAddress(linkText)) {
        const QLatin1String mailto("mailto:");
        return linkText.startsWith(mailto, Qt::CaseInsensitive) ? linkText : mailto + linkText;
    }
    for (const UrlPrefix &p : UrlPrefixes)
        if (p.host && linkText.startsWith(QLatin1String(p.host)))
            return QLatin1String(p.scheme) + linkText;
    return linkText;
}

QList<LinkSpan> findLinkSpans(const QString &text)
{
    QList<LinkSpan> out;
    for (const TokenRange &r : tokenRanges(text)) {
        const QString token = text.mid(r.start, r.length);
        if (isLinkToken(token))
            out.append({ r.start, r.length, linkTarget(token) });
    }
    return out;
}
