#pragma once

#include <QList>
#include <QString>

// The captions of a floating note's two labels. A caption is plain text with
// exactly three kinds of markup: "<b>"/"</b>" (bold), "<br>" (a line break)
// and "<link>"/"</link>" (a link, as detectUrls marks them). Every other
// character, including any other "<...>", "&amp;" or quote, is text and is
// shown as it is: a note's text never becomes HTML or rich text.

struct CaptionRun
{
    QString text;
    bool bold = false;
    bool link = false;
    bool lineBreak = false; // a "<br>": text is empty

    friend bool operator==(const CaptionRun &, const CaptionRun &) = default;
};

// The caption as runs in order. Neighbouring text of the same bold and link
// state is one run; an empty caption gives no runs. A closing tag with
// nothing open is dropped; a tag left open lasts to the end.
QList<CaptionRun> parseLinkCaption(const QString &caption);

// The runs of a note's text for the text label, made from the text itself
// rather than from markup, so that a note holding "<b>" or "<link>" shows
// those characters: only line breaks and the links detectUrls would mark
// (findLinkSpans) are structure. Lines end at CR LF, CR or LF, a NUL ends the
// text, and empty lines at the end show nothing.
QList<CaptionRun> textRunsFor(const QString &noteText);

// The title label's caption when a window is created: " <b>" + name + "</b>".
QString titleCaptionFor(const QString &noteName);
