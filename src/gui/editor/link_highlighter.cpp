/*
 * Underlines every span that findLinkSpans reports in each block, blue unless set otherwise, and
 * redoes the whole document when the colour changes.
 */
#include "gui/editor/link_highlighter.h"

#include "core/editor/link_spans.h"

LinkHighlighter::LinkHighlighter(QObject *parent)
    : QSyntaxHighlighter(parent)
    , m_colour(Qt::blue)
{
}

void LinkHighlighter::setLinkColour(const QColor &colour)
{
    m_colour = colour;
    // Without a document there is nothing to redraw yet.
    if (document())
        rehighlight();
}

void LinkHighlighter::highlightBlock(const QString &text)
{
    QTextCharFormat link;
    link.setForeground(m_colour);
    link.setFontUnderline(true);
    for (const LinkSpan &span : findLinkSpans(text))
        setFormat(int(span.start), int(span.length), link);
}
