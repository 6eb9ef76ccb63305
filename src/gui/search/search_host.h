#pragma once

#include <QString>
#include <QStringList>

// What the search window needs of the notes window, and no more.
class SearchHost
{
public:
    virtual QString notesFolder() const = 0;
    virtual QStringList noteNames() const = 0;
    // Writes the editor's text, so that the search reads what is on screen.
    virtual void saveCurrentNote() = 0;
    // Shows the note in the notes window with the text at line (from 0),
    // column and length selected: in the editor, or the row of a to-do list.
    virtual void showNoteAt(const QString &name, int line, int column, int length) = 0;

protected:
    ~SearchHost() = default;
};
