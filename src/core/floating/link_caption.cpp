/*
 * Turns caption markup or a note's raw text into runs that carry bold, link and line-break state.
 * parseLinkCaption reads the three tag kinds from a caption. textRunsFor builds runs from the
 * note's text itself: its lines, plus the link spans that findLinkSpans reports. Both produce the
 * same CaptionRun list, so one label drawer can show either.
 */
#include "core/floating/link_caption.h"

#include "core/editor/link_spans.h"

#include <QStringList>

#include <array>

namespace {

enum class Tag
{
    BoldOn,
    BoldOff,
    Break,
    LinkOn,
    LinkOff
};

struct TagText
{
    QLatin1String text;
    Tag tag;
};

// Compared as written: the program writes them in lower case, and a note's
// "<B>" is the note's own text.
const std::array<TagText, 5> Tags { {
    { QLatin1String("<b>"), Tag::BoldOn },
    { QLatin1String("</b>"), Tag::BoldOff },
    { QLatin1String("<br>"), Tag::Break },
    { QLatin1String("<link>"), Tag::LinkOn },
    { QLatin1String("</link>"), Tag::LinkOff },
} };

} // namespace

QList<CaptionRun> parseLinkCaption(const QString &caption)
{
    QList<CaptionRun> runs;
    bool bold = false;
    bool link = false;
    QString pending;
    // Merges the waiting text into the last run when bold and link match and that run is not a
    // break. For "a<b></b>b", flushing at "<b>" gives run "a". The empty bold stretch adds
    // nothing, and the final flush then extends it to "ab".
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        if (!runs.isEmpty() && !runs.last().lineBreak && runs.last().bold == bold && runs.last().link == link)
            runs.last().text += pending;
        else
            runs.append({ pending, bold, link, false });
        pending.clear();
    };
    qsizetype i = 0;
    const qsizetype n = caption.size();
    while (i < n) {
        // A '<' that starts none of the five tags is copied as text, such as "<i>" or "<B>".
        if (caption.at(i) == QLatin1Char('<')) {
            const TagText *found = nullptr;
            for (const TagText &t : Tags) {
                if (QStringView(caption).sliced(i).startsWith(t.text)) {
                    found = &t;
                    break;
                }
            }
            if (found) {
                flush();
                switch (found->tag) {
                case Tag::BoldOn:
                    bold = true;
                    break;
                case Tag::BoldOff:
                    // A "</b>" with no bold open only sets false again, so it leaves no trace.
                    bold = false;
                    break;
                case Tag::LinkOn:
                    link = true;
                    break;
                case Tag::LinkOff:
                    link = false;
                    break;
                case Tag::Break:
                    // A break keeps the current bold and link state, and the text after it starts
                    // a new run even when that state is the same.
                    runs.append({ QString(), bold, link, true });
                    break;
                }
                i += found->text.size();
                continue;
            }
        }
        pending += caption.at(i);
        ++i;
    }
    flush();
    return runs;
}

QList<CaptionRun> textRunsFor(const QString &noteText)
{
    QString text = noteText;
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        text.truncate(nul);
    // CR LF is replaced before a lone CR, so one CR LF makes one break rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\n\n" splits into "a", "", ""; the trailing empties go, leaving one line with no break
    // after it.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<CaptionRun> runs;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Breaks go only between lines, so an empty line in the middle becomes two breaks in a row
        // with no text run between them.
        if (i > 0)
            runs.append({ QString(), false, false, true });
        const QString &line = lines.at(i);
        qsizetype at = 0;
        for (const LinkSpan &span : findLinkSpans(line)) {
            // The plain text before each span becomes its own run, then the span follows as a link
            // run.
            if (span.start > at)
                runs.append({ line.mid(at, span.start - at), false, false, false });
            runs.append({ line.mid(span.start, span.length), false, true, false });
            at = span.start + span.length;
        }
        if (at < line.size())
            runs.append({ line.mid(at), false, false, false });
    }
    return runs;
}

QString titleCaptionFor(const QString &noteName)
{
    return QLatin1String(" <b>") + noteName + QLatin1String("</b>");
}
