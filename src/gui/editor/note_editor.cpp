#include "gui/editor/note_editor.h"

#include "core/editor/tab_stops.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

NoteEditor::NoteEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("editor"));
    setFrameShape(QFrame::NoFrame);
    // Tabs are typed into the note; the selection stays visible unfocused.
    setTabChangesFocus(false);
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(
        QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    applyScrollBars();
    // Nothing may be dragged and dropped into a note.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
}

QString NoteEditor::noteText() const
{
    return textOf(document());
}

QString NoteEditor::textOf(const QTextDocument *document)
{
    QString text = document->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

bool NoteEditor::isModified() const
{
    return document()->isModified();
}

void NoteEditor::setModified(bool modified)
{
    document()->setModified(modified);
}

void NoteEditor::setWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    applyScrollBars();
}

bool NoteEditor::wordWrap() const
{
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void NoteEditor::setHideScrollbars(bool hide)
{
    m_hideScrollbars = hide;
    applyScrollBars();
}

bool NoteEditor::hasNoScrollBars() const
{
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        && horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

void NoteEditor::applyScrollBars()
{
    setVerticalScrollBarPolicy(m_hideScrollbars ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(
        m_hideScrollbars || wordWrap() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void NoteEditor::setTabStopPixels(int pixels)
{
    // The stops are measured against the system font, as dialog units are.
    const int baseUnit = QFontMetrics(QApplication::font()).averageCharWidth();
    QList<QTextOption::Tab> tabs;
    for (int stop : tabStopPixels(std::max(0, pixels), baseUnit))
        tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
    QTextOption option = document()->defaultTextOption();
    option.setTabs(tabs);
    // Past the five stops tabs go on at the same spacing. A distance of 0
    // would fall back to a default of 80; a tiny one keeps the stops where a
    // 0 spacing puts them (the layout counts in 1/64 pixel, so it must be at
    // least that).
    option.setTabStopDistance(pixels > 0 ? pixels : 1.0 / 32);
    document()->setDefaultTextOption(option);
}

QList<qreal> NoteEditor::tabStopPositions() const
{
    QList<qreal> out;
    for (const QTextOption::Tab &t : document()->defaultTextOption().tabs())
        out.append(t.position);
    return out;
}

void NoteEditor::pastePlainText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText() || data->text().isEmpty())
        return;
    insertPlainText(data->text());
}

bool NoteEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void NoteEditor::insertFromMimeData(const QMimeData *source)
{
    // Notes are plain text: whatever is pasted arrives as text.
    if (source->hasText())
        insertPlainText(source->text());
}

void NoteEditor::keyPressEvent(QKeyEvent *e)
{
    // Shift+Insert pastes plain text and goes no further, so no other paste
    // path can bring formatted content.
    if (e->key() == Qt::Key_Insert && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        if (!isReadOnly())
            pastePlainText();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void NoteEditor::wheelEvent(QWheelEvent *e)
{
    if (!hasNoScrollBars()) {
        QPlainTextEdit::wheelEvent(e);
        return;
    }
    // Without scroll bars each wheel step moves exactly one line.
    m_wheelRemainder += e->angleDelta().y();
    const int steps = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
    e->accept();
}
