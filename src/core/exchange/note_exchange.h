#pragma once

#include "core/exchange/data_file.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Export of notes into a data file and import from one, without the dialogs.
//
// A data file lists the exported names under section "*Tabs*", key "Tabs",
// and holds per note (the note name being the section) "Modified" (a float
// date-time, 0 without a file), "Locked" (a boolean) and "Content" (the
// bytes of N.txt or, for a locked note, of N.qmk, unchanged).

inline constexpr char kTabsSection[] = "*Tabs*";
inline constexpr char kTabsKey[] = "Tabs";

// One row of the export or the import list.
struct NoteRow
{
    QString name;
    bool locked = false;
    double modified = 0; // days since 30 December 1899, local; 0 for none
};

// The file a note is exported from: N.qmk when it exists (a locked file wins
// when both exist), else N.txt when it exists, else empty.
QString exportedNoteFile(const QString &notesPath, const QString &name);

// The rows for the notes of the note list, in order.
QList<NoteRow> listNoteNames(const QString &notesPath, const QStringList &noteList);

struct ExchangeResult
{
    QString error; // empty on success
    bool cancelled = false; // stopped by the progress callback; nothing was changed
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Told before each note of a transfer how many of how many are done; returns
// false to stop there. A transfer of hundreds of notes takes a while, and the
// user may change their mind between notes.
using ExchangeProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Writes the named notes, in this order, into the data file (created when
// missing; records of other notes already in it are kept). A name that holds
// a forbidden character (a separator: it would lead out of the notes folder)
// is skipped, as the import skips it. A name longer
// than a data file's 36-byte name field refuses the whole export; so does a
// file that is not a data file. Nothing is changed on failure, nor when
// progress stops the export.
ExchangeResult exportNoteFiles(const QString &dataFilePath, const QString &notesPath,
    const QStringList &names, const QByteArray &key = QByteArray(kDefaultDataFileKey),
    const ExchangeProgress &progress = {});

struct DataFileListing
{
    QList<NoteRow> rows;
    QString error; // "Invalid file format." for a file that is not a data file
    bool ok() const { return error.isEmpty(); }
};

// The notes a data file lists, in order; a missing file lists none, a file
// that is not a data file, or one that is not whole (checkListedNotes),
// gives "Invalid file format." and no rows.
DataFileListing listNoteNamesInFile(
    const QString &dataFilePath, const QByteArray &key = QByteArray(kDefaultDataFileKey));

// Empty when the notes the data file lists are whole, else the reason
// ("Invalid file format.", or the file's own error). The export writes a
// note's records together, after the list: "Modified", "Locked", then
// "Content" when the note has a file (and so a modification time). A file
// cut between two records is whole as a container but lacks one of them,
// and would pass a locked note off as plain or a note with content as one
// without; so a file holding records must hold the list, every listed note
// its "Modified" and "Locked" records, and a note with a modification time
// its "Content".
// A file that exists and holds no record at all is no data file either.
QString checkListedNotes(ScrambledFile &data);

// Whether the note list holds the name, with the letters A to Z compared
// without case (the note store's rule for unique names).
bool noteExists(const QStringList &noteList, const QString &name);

struct ImportResult
{
    QStringList written; // notes whose file was written (as the note list spells them)
    QStringList appended; // names appended to the note list
    QString error; // empty on success; what was done before a failure stays done
    bool cancelled = false; // stopped by the progress callback between two notes
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Imports the chosen names (as listed by listNoteNamesInFile), in order:
// - a name that is not a valid note name is skipped;
// - a name that is not yet a note, or any name when overwrite is set, gets
//   its content written to N.qmk (locked) or N.txt, with the exported
//   modification time; the file of the other kind is then removed, so that
//   the note is the one imported;
// - a plain note that replaces a note's text keeps the text it replaces as a
//   version of the note's history (Notes/.history), as a save does; a note
//   whose text could not be kept so is not replaced, and the import stops
//   there with the reason. A locked note imported wipes its name's history:
//   a locked note keeps no plain versions;
// - a name that equals a note's name with A to Z folded is that note: its
//   files are addressed by the note's own spelling and it is not added again;
// - a name that is not yet a note is appended to noteList, with or without
//   content.
// A data file that is not whole (checkListedNotes) gives its error before
// anything is written or appended.
// The caller saves the note list and refreshes what shows the notes. When
// progress stops the import, the notes before that point are wholly
// imported (written, removed and listed as above) and the rest untouched.
ImportResult importNoteFiles(const QString &dataFilePath, const QString &notesPath, QStringList &noteList,
    const QStringList &chosen, bool overwrite, const QByteArray &key = QByteArray(kDefaultDataFileKey),
    const ExchangeProgress &progress = {});
