/*
 * Draws caption runs through its own QTextDocument and maps the mouse onto that document. Each
 * setter stores its value and calls rebuild, which clears the document and inserts every run again
 * with its format, so any change of colour, wrap or font lays out the whole caption anew. Painting
 * and link hit-testing both shift by documentOffset, so the links drawn and the links clicked stay
 * in the same place when the text is centred. A click is reported only when the press and the
 * release land on the same link.
 */
#include "gui/floating/link_label.h"

#include "core/floating/link_caption.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

LinkLabel::LinkLabel(QWidget *parent)
    : QWidget(parent)
    , m_doc(new QTextDocument(this))
{
    // heightForLines copies this margin, so the heights it measures match this document.
    m_doc->setDocumentMargin(2);
    setMouseTracking(true);
}

LinkLabel::~LinkLabel() = default;

void LinkLabel::setCaption(const QString &caption)
{
    // An unchanged caption skips the parse and the rebuild. setRuns clears m_caption, so setting
    // the earlier caption again still rebuilds.
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_runs = parseLinkCaption(caption);
    rebuild();
}

void LinkLabel::setRuns(const QList<CaptionRun> &runs)
{
    m_caption.clear();
    m_runs = runs;
    rebuild();
}

QString LinkLabel::plainText() const
{
    return m_doc->toPlainText();
}

void LinkLabel::setTextColor(const QColor &c)
{
    m_text = c;
    rebuild();
}

void LinkLabel::setLinkStyle(const QColor &colour, bool underline)
{
    m_link = colour;
    m_underline = underline;
    rebuild();
}

void LinkLabel::setBackground(const QColor &c)
{
    m_background = c;
    // The background is filled in paintEvent and is not part of the document, so a repaint is
    // enough.
    update();
}

void LinkLabel::setWordWrap(bool on)
{
    m_wrap = on;
    rebuild();
}

void LinkLabel::rebuild()
{
    m_doc->clear();
    m_doc->setDefaultFont(font());
    QTextOption option = m_doc->defaultTextOption();
    option.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    m_doc->setDefaultTextOption(option);
    QTextCursor cursor(m_doc);
    // Each run goes in as plain characters with a format: nothing in a note's
    // text can turn into markup on the way.
    for (const CaptionRun &run : std::as_const(m_runs)) {
        if (run.lineBreak) {
            cursor.insertBlock();
            continue;
        }
        QTextCharFormat f;
        f.setForeground(run.link ? m_link : m_text);
        // Runs that are not bold keep the widget font's own weight rather than Normal.
        f.setFontWeight(run.bold ? QFont::Bold : font().weight());
        if (run.link) {
            f.setAnchor(true);
            f.setAnchorHref(run.text);
            f.setFontUnderline(m_underline || font().underline());
        }
        cursor.insertText(run.text, f);
    }
    // A width of -1 lets lines run to their full length, so without wrapping each block stays on
    // one line.
    m_doc->setTextWidth(m_wrap ? width() : -1);
    update();
}

int LinkLabel::contentHeight() const
{
    return qCeil(m_doc->size().height());
}

int LinkLabel::heightForLines(int lines) const
{
    QTextDocument doc;
    doc.setDocumentMargin(m_doc->documentMargin());
    doc.setDefaultFont(font());
    // "Xg" covers both ascender and descender; for 3 lines the text is "Xg\nXg\nXg", and 0 or
    // fewer lines still measure one.
    doc.setPlainText(QStringList(qMax(1, lines), QStringLiteral("Xg")).join(QLatin1Char('\n')));
    return qCeil(doc.size().height());
}

QPoint LinkLabel::documentOffset() const
{
    if (!m_centred)
        return QPoint(0, 0);
    // For a height of 100 and content of 40, the text starts 30 down; content taller than the
    // label starts at 0.
    return QPoint(0, qMax(0, (height() - contentHeight()) / 2));
}

QString LinkLabel::linkAt(QPoint pos) const
{
    return m_doc->documentLayout()->anchorAt(pos - documentOffset());
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_background.isValid())
        p.fillRect(rect(), m_background);
    p.translate(documentOffset());
    m_doc->drawContents(&p);
}

void LinkLabel::resizeEvent(QResizeEvent *)
{
    // Only the layout width changes here; the runs and formats stay, so no rebuild is needed.
    if (m_wrap)
        m_doc->setTextWidth(width());
}

void LinkLabel::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        rebuild();
    QWidget::changeEvent(e);
}

void LinkLabel::mousePressEvent(QMouseEvent *e)
{
    // A press with another button clears the armed link, so its release cannot report a click.
    m_pressedLink = e->button() == Qt::LeftButton ? linkAt(e->position().toPoint()) : QString();
    emit pressed(e);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    const QString link = linkAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && !link.isEmpty() && link == m_pressedLink)
        emit linkClicked(link);
    m_pressedLink.clear();
    emit released();
}

void LinkLabel::mouseMoveEvent(QMouseEvent *e)
{
    const bool overLink = !linkAt(e->position().toPoint()).isEmpty();
    if (overLink && m_linkCursor != Qt::ArrowCursor)
        setCursor(m_linkCursor);
    else
        unsetCursor();
    // The event is ignored so that it also reaches the parent.
    e->ignore();
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked();
}
