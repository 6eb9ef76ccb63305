/*
 * Moves a note's text between a NoteEditor and a text file picked in a file dialog. Import reads
 * the file, replaces the whole document through a cursor and marks it modified. Export adds .txt
 * to a name without a suffix and writes the note's bytes atomically. Each failure is shown to the
 * user and returns false.
 */
#include "gui/editor/text_file_transfer.h"

#include "core/io/atomic_write.h"
#include "core/notes/note_text.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/editor/note_editor.h"

#include <QFileInfo>
#include <QTextCursor>

namespace {

QString textFilter()
{
    return translateCaption(QStringLiteral("Text Files (*.txt)"));
}

} // namespace

bool importTextFile(QWidget *owner, NoteEditor *editor, const QString &caption)
{
    const QString path = Prompts::openFileName(owner, caption, QString(), textFilter());
    if (path.isEmpty())
        return false;
    const auto text = readNoteTextFile(path);
    // A path that could be read but is not a regular file is refused with the same message.
    if (!text || !QFileInfo(path).isFile()) {
        Prompts::error(owner, translateText(QStringLiteral("Cannot read the file %1.")).arg(path));
        return false;
    }
    // Replaced through the cursor so that Undo brings the old text back.
    QTextCursor c(editor->document());
    c.select(QTextCursor::Document);
    c.insertText(*text);
    editor->setModified(true);
    return true;
}

bool exportTextFile(QWidget *owner, const NoteEditor *editor, const QString &caption)
{
    QString path = Prompts::saveFileName(owner, caption, QString(), textFilter());
    if (path.isEmpty())
        return false;
    // "notes" becomes "notes.txt", while "notes.md" is kept as chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".txt");
    QString error;
    if (!writeFileAtomically(path, noteFileBytesFromText(editor->noteText()), &error)) {
        Prompts::error(owner, error);
        return false;
    }
    return true;
}
