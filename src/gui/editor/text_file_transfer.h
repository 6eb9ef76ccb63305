#pragma once

class NoteEditor;
class QString;
class QWidget;

// Import from and export to a text file, each through its file dialog.
// Import replaces the whole editor text and sets its modified flag, so the
// note store saves it into the current note; export writes the editor's
// lines with CR LF after each in the system's encoding and leaves the note
// as it is. A file that cannot be read or written is reported and changes
// nothing. Both return whether they did their work.
bool importTextFile(QWidget *owner, NoteEditor *editor, const QString &caption);
bool exportTextFile(QWidget *owner, const NoteEditor *editor, const QString &caption);
