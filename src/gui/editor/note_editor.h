#pragma once

#include <QPlainTextEdit>

// The editor of the notes window (RichEdit1): plain text only, the current
// note's text, its modified flag and word wrap.
class NoteEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NoteEditor(QWidget *parent = nullptr);

    bool isModified() const;
    void setModified(bool modified);

    void setWordWrap(bool on);
    bool wordWrap() const;

    // Tab stops every pixels pixels; 0 puts every stop at 0.
    void setTabStopPixels(int pixels);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
};
