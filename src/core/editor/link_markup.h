#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The link markup that floating notes show: every web and mail address of a
// note's text wrapped in "<link>" and "</link>". Nothing else is marked or
// escaped, so a note's own angle brackets reach the label as they are.

// The tokens of one line: every space is a token of its own, every maximal
// run of other characters is one token, so joining the tokens gives the line
// back. Tabs do not split. CR and LF split without becoming tokens and a NUL
// ends the line (the tokens are the non-empty lines of the line with each
// space put on a line of its own).
QStringList splitAtSpaces(const QString &line);

// The same tokens as places in the line, for callers that need positions.
struct TokenRange
{
    qsizetype start = 0;
    qsizetype length = 0;
};
QList<TokenRange> tokenRanges(const QString &line);

// True when the token looks like a mail address: it is not blank, its first
// "@" and its first "." are not its first character, and it does not end in
// "." or "@". Nothing is stripped: "mailto:" and trailing punctuation stay.
bool isMailAddress(const QString &token);

// The markup of a whole note text. Lines end at CR LF, CR or LF (a NUL ends
// the text, as it does in the note files) and each comes back followed by
// CR LF; an empty text gives an empty result. Every other character comes
// back as it was, as it does from a note file.
QString detectUrls(const QString &text);
