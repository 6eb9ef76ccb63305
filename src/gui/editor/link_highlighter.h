#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

// Draws the links of the editor's text underlined in the link colour. Which
// tokens are links is the floating notes' rule (findLinkSpans), so both
// agree. Only the look changes: the text stays plain.
class LinkHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit LinkHighlighter(QObject *parent = nullptr);
    void setLinkColour(const QColor &colour);

protected:
    void highlightBlock(const QString &text) override;

private:
    QColor m_colour;
};
