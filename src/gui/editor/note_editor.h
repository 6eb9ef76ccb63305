#pragma once

#include <QPlainTextEdit>

// The editor of the notes window: plain text only, the current
// note's text, its modified flag, word wrap, scroll bars and tab stops.
class NoteEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NoteEditor(QWidget *parent = nullptr);

    // The text as typed: unlike toPlainText(), no-break spaces stay what they
    // are. Line breaks are "\n".
    QString noteText() const;
    // The same of any plain-text editor's document (the floating notes'
    // inline editor too).
    static QString textOf(const QTextDocument *document);

    bool isModified() const;
    void setModified(bool modified);

    // Word wrap also decides the scroll bars: vertical only while wrapping,
    // both while not, none at all while they are hidden.
    void setWordWrap(bool on);
    bool wordWrap() const;
    void setHideScrollbars(bool hide);
    bool hideScrollbars() const { return m_hideScrollbars; }
    bool hasNoScrollBars() const;

    // Five tab stops every pixels pixels; 0 puts every stop at 0.
    void setTabStopPixels(int pixels);
    QList<qreal> tabStopPositions() const;

    // The clipboard's plain text in place of the selection; nothing when
    // the clipboard holds no text.
    void pastePlainText();

protected:
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void applyScrollBars();

    bool m_hideScrollbars = false;
    int m_wheelRemainder = 0;
};
