#pragma once

#include "core/editor/text_search.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include "gui/editor/find_dialog.h"
class NoteEditor;
class QWidget;

// Find, Replace and Find Again over the notes editor. It keeps
// the last search and replacement texts for searches run without a dialog.
// With showDialogs on, Find and Replace open their dialogs and failures are
// reported in a box captioned like the dialog; with it off, searches run on
// the kept text and a failure says only "Text not found!".
class FindReplace : public QObject
{
    Q_OBJECT
public:
    FindReplace(NoteEditor *editor, QWidget *owner);

    bool showDialogs() const { return m_showDialogs; }
    // Switching it off closes both dialogs.
    void setShowDialogs(bool on);

    // Closes both dialogs, keeping the setting (a to-do list or a locked note
    // is shown: there is no plain text to search).
    void closeDialogs();

    void openFind();
    void openReplace();
    // Repeats the last search with lastFindOptions, without a dialog; a
    // search text never given finds nothing and says nothing.
    void findAgain();

    // Captured after every successful find; empty (upward, any case, parts
    // of words) until then.
    FindOptions lastFindOptions;
    // The option set of the last search run.
    FindOptions options;
    QString findText;
    QString replaceText;

    // The dialogs, made on first use; null before.
    FindDialog *findDialog() const { return m_find; }
    FindDialog *replaceDialog() const { return m_replace; }

private:
    // Searching and replacing act on a plain note only: never on the lines
    // behind a to-do list, a locked note or a note that could not be read.
    bool editorAvailable() const;
    FindDialog *dialog(bool replace);
    void takeFrom(const FindDialog *dialog);
    bool search(const QString &caption);
    void reportNotFound(const QString &caption);
    void replaceOne();
    void replaceAll();
    // A message about the search: over the dialog that ran it, which then
    // has the focus back, so that the next Esc closes only that dialog.
    void tell(const QString &caption, const QString &text);
    // Opens a dialog beside the notes window, clear of the text it searches.
    void open(FindDialog *dialog);
    void placeBeside(FindDialog *dialog, QSize frameSize);

    NoteEditor *m_editor;
    QWidget *m_owner;
    QPointer<FindDialog> m_find;
    QPointer<FindDialog> m_replace;
    bool m_showDialogs = true;
    // The dialog whose button runs the current search; null for Find Again.
    QPointer<FindDialog> m_asking;
};
