#pragma once

#include <QList>
#include <QString>

// The captions of a floating note's two labels. A caption is plain text with
// exactly three kinds of markup: "<b>"/"</b>" (bold), "<br>" (a line break)
// and "<link>"/"</link>" (a link, as DetectURLs marks them). Every other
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

// The text label's caption normalised: every CR LF becomes "<br>", then each
// "<br>" at the end is removed, so trailing empty lines show nothing.
QString normaliseTextCaption(const QString &caption);

// The text label's caption for a note's text: its link markup, normalised.
QString textCaptionFor(const QString &noteText);

// The title label's caption when a window is created: " <b>" + name + "</b>".
QString titleCaptionFor(const QString &noteName);
