#pragma once

#include <QString>

// What the history window needs of the notes window, and no more.
class HistoryHost
{
public:
    virtual QString notesFolder() const = 0;
    // Replaces the note's text in the editor as one edit that Undo takes
    // back, and saves it, so that the text replaced becomes a version too.
    // False when the note cannot take it (it is locked now); the host says why.
    virtual bool restoreNoteText(const QString &name, const QString &text) = 0;

protected:
    ~HistoryHost() = default;
};
