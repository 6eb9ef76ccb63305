#pragma once

#include "core/floating/link_caption.h"

#include <QColor>
#include <QWidget>

class QTextDocument;

// A label for a floating note's title and text: draws a caption of plain
// text with the three tags of parseLinkCaption (bold, line break, link) and
// nothing else, wraps it to its width and reports clicks on links. The
// caption goes into its document as plain text runs, never as HTML.
class LinkLabel : public QWidget
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);
    ~LinkLabel() override;

    void setCaption(const QString &caption);
    // Runs made elsewhere (a note's text: see textRunsFor).
    void setRuns(const QList<CaptionRun> &runs);
    QString caption() const { return m_caption; }
    // What the label shows, without its markup, for tests and accessibility.
    QString plainText() const;

    void setTextColor(const QColor &c);
    // Links drawn in the colour given, underlined or not.
    void setLinkStyle(const QColor &colour, bool underline);
    void setBackground(const QColor &c); // invalid: transparent
    void setWordWrap(bool on);
    void setCentredVertically(bool on) { m_centred = on; }
    void setLinkCursor(Qt::CursorShape shape) { m_linkCursor = shape; }

    // The height the caption needs at the label's width.
    int contentHeight() const;
    // The height of that many lines in the label's font.
    int heightForLines(int lines) const;
    // The link under a point of the label, empty when there is none.
    QString linkAt(QPoint pos) const;

signals:
    void linkClicked(const QString &link);
    void doubleClicked();
    void pressed(QMouseEvent *e);
    void released();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void rebuild();
    QPoint documentOffset() const;

    QTextDocument *m_doc;
    QString m_caption;
    QList<CaptionRun> m_runs;
    QColor m_text = Qt::black;
    QColor m_link = Qt::black;
    bool m_underline = false;
    QColor m_background;
    bool m_wrap = true;
    bool m_centred = false;
    Qt::CursorShape m_linkCursor = Qt::ArrowCursor;
    QString m_pressedLink;
};
