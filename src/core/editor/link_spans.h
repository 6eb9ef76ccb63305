#pragma once

#include <QList>
#include <QString>

// Where the links of a plain text are, for the editor's highlighting and
// clicks. A token is a link exactly when detectUrls wraps it, so the editor
// and the floating notes never disagree about what is a link.

struct LinkSpan
{
    qsizetype start = 0; // in QChar units of the text given
    qsizetype length = 0;
    QString target; // what to open, see linkTarget()

    bool operator==(const LinkSpan &) const = default;
};

// True when detectUrls wraps this token (one token of splitAtSpaces): it
// begins with a scheme or host prefix, or it is a mail address.
bool isLinkToken(const QString &token);

// What to open for a link text. A token with a scheme opens as it is (even
// when it also reads as a mail address, as "http://user@host.org" does); a
// mail address opens with "mailto:" unless it already begins with it (in any
// case); a token beginning with a host prefix opens with its row's scheme
// ("www.x" -> "http://www.x"). Any other text comes back unchanged.
QString linkTarget(const QString &linkText);

// The links of a line or of a whole text (CR and LF split tokens as the line
// breaks they are; a NUL ends the text, as it ends detectUrls' input). Starts
// count from the start of the text given.
QList<LinkSpan> findLinkSpans(const QString &text);
