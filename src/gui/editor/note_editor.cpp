#include "editor/note_editor.h"

#include <QMimeData>

NoteEditor::NoteEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("RichEdit1"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Nothing may be dragged and dropped into a note.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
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
}

bool NoteEditor::wordWrap() const
{
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void NoteEditor::setTabStopPixels(int pixels)
{
    // A distance of 0 would fall back to the default; the smallest positive
    // one puts the stops where a 0 spacing would.
    setTabStopDistance(pixels > 0 ? pixels : 0.01);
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
