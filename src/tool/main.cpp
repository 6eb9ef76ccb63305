// quillmere-tool: locks and unlocks note files, exports notes into a data
// file and reads data files, from the command line. Only append and import
// change a notes folder, the way the program's own save and import do (each
// file written whole, the replaced text kept in the note's history, the list
// through the note store), so a running program can take their work in.
// Every other output goes to the file named on the command line.
#include "core/exchange/data_file.h"
#include "core/exchange/file_times.h"
#include "core/exchange/note_exchange.h"
#include "core/history/note_history.h"
#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/secure_wipe.h"
#include "core/locking/strong_locked_file.h"
#include "core/notes/note_names.h"
#include "core/notes/note_store.h"
#include "core/notes/note_text.h"
#include "core/text/lines.h"
#include "core/text/text_codec.h"
#include "core/todo/todo_lines.h"
#include "platform/system/core_dumps.h"
#include "platform/system/echo_off.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace {

constexpr int kFailed = 1; // the operation failed
constexpr int kUsage = 2; // the command line is wrong

// Output is UTF-8.
void print(std::FILE *to, const QString &text)
{
    const QByteArray bytes = encodeSystemText(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

// The files the command at work names, so that a message about one of them
// can carry the system's reason, as GNU tools' messages do.
QStringList g_commandFiles;

// Why a file cannot be written: what the system says when a file is made
// beside it; empty when it can be made (the write failed later: a full disk,
// say, which the probe is too small to meet).
QString whyNotWritable(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    QTemporaryFile probe(QDir(info.absolutePath()).filePath(QStringLiteral(".quillmere-tool-XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    if (QStorageInfo(info.absolutePath()).bytesAvailable() == 0)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    return {};
}

QString whyNotReadable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

QString withSystemReason(const QString &message)
{
    for (const QString &path : std::as_const(g_commandFiles)) {
        QString reason;
        if (message == unableToWriteText(path))
            reason = whyNotWritable(path);
        else if (message == unableToReadText(path))
            reason = whyNotReadable(path);
        else
            continue;
        return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
    }
    return message;
}

int fail(const QString &message, int status = kFailed)
{
    print(stderr, QStringLiteral("quillmere-tool: %1\n").arg(withSystemReason(message)));
    return status;
}

// One line of standard input, without its CR LF or LF; nullopt when there
// is no line at all.
std::optional<QString> readPasswordLine()
{
    QByteArray bytes;
    bytes.reserve(256);
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (bytes.size() == bytes.capacity()) {
            // Grow by hand so that no copy of the password is left behind.
            QByteArray bigger;
            bigger.reserve(bytes.capacity() * 2);
            bigger.append(bytes);
            secureWipe(bytes);
            bytes.swap(bigger);
        }
        bytes.append(char(c));
    }
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (!any) {
        secureWipe(bytes);
        return std::nullopt;
    }
    // By the text rule: a terminal or a file in a legacy encoding gives the
    // same password as a UTF-8 one.
    QString password = decodeText(bytes).text;
    secureWipe(bytes);
    return password;
}

void wipe(std::optional<QString> &text)
{
    if (text)
        secureWipe(*text);
}

// The password from standard input. Where someone types it, echo is off for
// every prompt (one EchoOff: turning echo off flushes typed-ahead input), and
// a new password is asked twice, since a typing error would otherwise lock
// the note with a password nobody knows.
struct PasswordRead
{
    std::optional<QString> password;
    bool mismatch = false;
};

PasswordRead readPassword(bool confirm)
{
    // Byte by byte from the descriptor: no stdio buffer keeps a copy of the
    // password, and nothing after its line is consumed.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    const EchoOff echoOff;
    const auto prompt = [&](const char *text) {
        if (!echoOff.onTerminal())
            return;
        std::fputs(text, stderr);
        std::fflush(stderr);
    };
    // Ends the prompt's line, which the unechoed Enter did not.
    const auto endLine = [&] {
        if (echoOff.active())
            std::fputs("\n", stderr);
    };
    PasswordRead read;
    prompt("Password: ");
    read.password = readPasswordLine();
    endLine();
    if (!read.password || !confirm || !echoOff.onTerminal())
        return read;
    prompt("Password again: ");
    std::optional<QString> again = readPasswordLine();
    endLine();
    if (again != read.password) {
        read.mismatch = true;
        wipe(read.password);
        read.password.reset();
    }
    wipe(again);
    return read;
}

struct Command
{
    const char *name;
    const char *arguments;
    const char *help;
    int minArgs;
    int maxArgs; // -1: any number
    std::function<int(const QStringList &)> run;
    bool takesStrong = false; // accepts --strong before its arguments
};

// --strong was given: lock in the strong format.
bool g_strong = false;

// Whether two paths name the same file, through links and other spellings
// of the path too. A file that does not exist yet is named by its folder's
// real path and its own name.
QString realPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

bool sameFile(const QString &a, const QString &b)
{
    return realPath(a) == realPath(b);
}

int refuseSameFile(const QString &in, const QString &out)
{
    return fail(QStringLiteral("%1 and %2 are the same file; the output must be another file").arg(in, out));
}

// Reads the first bytes of IN: when they are plain text it is no locked
// note, which the user should hear rather than "wrong password".
bool holdsPlainText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // the unlock itself names the read error
    constexpr qint64 kLook = 4096;
    const QByteArray head = file.read(kLook);
    return isPlainTextNotLocked(head, head.size() == kLook && file.size() > kLook);
}

int cipherStatus(const CipherResult &r, const QString &in)
{
    if (r.status == CipherStatus::WrongPassword)
        return fail(QStringLiteral("wrong password for %1").arg(in));
    if (r.status == CipherStatus::Damaged)
        return fail(QStringLiteral("%1: %2").arg(in, r.error));
    if (!r.ok())
        return fail(r.error);
    return 0;
}

// lock / unlock: the password comes from standard input, never from the
// command line, where other users could read it.
int runCipher(const QStringList &args, bool locking)
{
    if (sameFile(args[0], args[1]))
        return refuseSameFile(args[0], args[1]);
    if (!locking && holdsPlainText(args[0]))
        return fail(QStringLiteral("%1 is not a locked note (it holds plain text)").arg(args[0]));
    // Salt, IV and one block hold the marker; a file without them was cut
    // or is no locked note, whatever the password.
    constexpr qint64 kSaltIvAndOneBlock = 24;
    if (!locking && QFileInfo(args[0]).isFile() && QFileInfo(args[0]).size() < kSaltIvAndOneBlock)
        return fail(QStringLiteral("%1 is damaged: it is too short to be a locked note (%2 bytes)")
                        .arg(args[0])
                        .arg(QFileInfo(args[0]).size()));
    // Before the password is read: from here on the process holds it, and
    // the note's plain text.
    keepSecretsOutOfCoreDumps();
    PasswordRead read = readPassword(locking);
    if (read.mismatch)
        return fail(QStringLiteral("the passwords do not match; nothing was locked"));
    if (!read.password)
        return fail(QStringLiteral("no password on standard input"));
    if (read.password->isEmpty())
        return fail(QStringLiteral("the password is empty"));
    const CipherResult r = !locking ? unlockNoteFile(args[0], args[1], *read.password)
        : g_strong                  ? lockNoteFileStrong(args[0], args[1], *read.password)
                                    : lockNoteFile(args[0], args[1], *read.password);
    wipe(read.password);
    return cipherStatus(r, args[0]);
}

// relock: IN is unlocked in memory and locked again into OUT under the same
// password, in the strong format with --strong, else the compatible one.
int runRelock(const QStringList &args)
{
    if (sameFile(args[0], args[1]))
        return refuseSameFile(args[0], args[1]);
    if (holdsPlainText(args[0]))
        return fail(QStringLiteral("%1 is not a locked note (it holds plain text)").arg(args[0]));
    keepSecretsOutOfCoreDumps();
    // The unlock checks it: no need to type it twice.
    PasswordRead read = readPassword(false);
    if (!read.password)
        return fail(QStringLiteral("no password on standard input"));
    if (read.password->isEmpty())
        return fail(QStringLiteral("the password is empty"));
    QByteArray text;
    CipherResult r = unlockNoteToBytes(args[0], *read.password, &text);
    if (r.ok())
        r = g_strong ? lockNoteBytesStrong(text, args[1], *read.password)
                     : lockNoteBytes(text, args[1], *read.password);
    secureWipe(text);
    wipe(read.password);
    return cipherStatus(r, args[0]);
}

int runExport(const QStringList &args)
{
    const QString folder = args[0];
    const QString tabs = QDir(folder).filePath(QStringLiteral("Tabs.ini"));
    g_commandFiles << tabs;
    const auto lines = readTextLines(tabs);
    if (!lines)
        return fail(unableToReadText(tabs));
    QStringList notes;
    for (const QString &name : *lines) {
        if (name.isEmpty())
            continue;
        // A line with a separator or another forbidden character names no
        // note (the program drops it too) and could lead out of the folder.
        if (!hasNoForbiddenNameCharacter(name)) {
            print(stderr,
                QStringLiteral("quillmere-tool: skipped \"%1\" in %2: not a note name\n").arg(name, tabs));
            continue;
        }
        notes.append(name);
    }
    QStringList chosen = notes;
    if (args.size() > 2) {
        // As the dialog does: the chosen notes in the order of the list.
        QList<bool> wanted(notes.size(), false);
        for (const QString &name : args.mid(2)) {
            const qsizetype i = indexOfNoteName(notes, name);
            if (i < 0)
                return fail(QStringLiteral("no note named \"%1\" in %2").arg(name, tabs));
            wanted[i] = true;
        }
        chosen.clear();
        for (qsizetype i = 0; i < notes.size(); ++i)
            if (wanted[i])
                chosen.append(notes[i]);
    }
    const ExchangeResult r = exportNoteFiles(args[1], folder, chosen);
    if (!r.ok())
        return fail(r.error);
    return 0;
}

bool requireFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

int runList(const QStringList &args)
{
    if (!requireFile(args[0]))
        return fail(QStringLiteral("no such file: %1").arg(args[0]));
    const DataFileListing listing = listNoteNamesInFile(args[0]);
    if (!listing.ok())
        return fail(listing.error);
    for (const NoteRow &row : listing.rows) {
        const QDateTime t = fromOleDate(row.modified);
        const QString time = row.modified != 0 && t.isValid()
            ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
            : QStringLiteral("-");
        print(stdout,
            QStringLiteral("%1\t%2\t%3\n")
                .arg(row.name, row.locked ? QStringLiteral("locked") : QStringLiteral("plain"), time));
    }
    return 0;
}

int runExtract(const QStringList &args)
{
    if (!requireFile(args[0]))
        return fail(QStringLiteral("no such file: %1").arg(args[0]));
    if (sameFile(args[0], args[2]))
        return refuseSameFile(args[0], args[2]);
    ScrambledFile data(args[0]);
    // A note is taken only from a whole file: a cut one may hold a record
    // that is whole but stale, or lack the one that says the note is locked.
    if (const QString error = checkListedNotes(data); !error.isEmpty())
        return fail(error);
    QByteArray content;
    const bool found = data.readStream(args[1], QStringLiteral("Content"), content) >= 0;
    if (data.hasError())
        return fail(data.errorString());
    if (!found)
        return fail(QStringLiteral("%1 holds no content for \"%2\"").arg(args[0], args[1]));
    QString error;
    if (!writeFileAtomically(args[2], content, &error))
        return fail(error);
    return 0;
}

// A notes folder named on the command line, opened as the program opens
// one. A folder that is not there is not made: a mistyped path would
// otherwise become a notes folder of its own.
bool openNotesFolder(const QString &folder, NoteStore &store)
{
    if (!QFileInfo(folder).isDir()) {
        fail(QStringLiteral("no such folder: %1").arg(folder));
        return false;
    }
    // The running program may be saving there: its temporary files stay.
    store.openFolder(folder, false);
    // Whatever the opening found wrong with the list (and did about it).
    if (!store.openNotice().isEmpty())
        print(stderr, QStringLiteral("quillmere-tool: %1\n").arg(store.openNotice()));
    return true;
}

// All of standard input; nullopt when it cannot be read.
std::optional<QByteArray> readStandardInput()
{
    QByteArray bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        bytes.append(buffer, qsizetype(n));
    if (std::ferror(stdin))
        return std::nullopt;
    return bytes;
}

// The text to append: the arguments joined by spaces, or standard input read
// by the text rule as a note file is (its last line break is the end of its
// last line, not an empty line more). Line breaks become the editor's "\n".
std::optional<QString> appendedText(const QStringList &words)
{
    if (!words.isEmpty()) {
        QString text = words.join(QLatin1Char(' '));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return text;
    }
    const std::optional<QByteArray> bytes = readStandardInput();
    if (!bytes) {
        fail(QStringLiteral("standard input could not be read; nothing was appended"));
        return std::nullopt;
    }
    if (bytes->isEmpty()) {
        fail(QStringLiteral("no text on standard input; nothing was appended"));
        return std::nullopt;
    }
    QString text = noteTextFromFileBytes(*bytes);
    // A byte order mark starts the input, not a line of the note.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The note's text with the lines added at its end. In a to-do list every
// line is a row: a line already written as one ("[0,1]task", "[---]title")
// is taken as it is, any other becomes a new task, and a last empty line
// (no row) stays last.
QString withLinesAppended(const QString &text, const QString &added)
{
    if (text.isEmpty())
        return added;
    const QStringList had = text.split(QLatin1Char('\n'));
    if (!isTodoText(had))
        return text + QLatin1Char('\n') + added;
    QStringList rows = added.split(QLatin1Char('\n'));
    for (QString &line : rows)
        if (!(line.size() >= 5 && line[0] == QLatin1Char('[') && line[4] == QLatin1Char(']')))
            line = newTaskLine(line);
    const bool emptyLast = text.endsWith(QLatin1Char('\n'));
    return (emptyLast ? text.chopped(1) : text) + QLatin1Char('\n') + rows.join(QLatin1Char('\n'))
        + (emptyLast ? QStringLiteral("\n") : QString());
}

// append: the text goes at the end of the note as new lines, the note's
// encoding and the replaced text kept as a save keeps them. A missing note
// is made and listed.
int runAppend(const QStringList &args)
{
    const QString &folder = args[0];
    QString name = args[1];
    NoteStore store;
    if (!openNotesFolder(folder, store))
        return kFailed;
    const int listed = store.indexOf(name);
    if (listed >= 0) {
        name = store.nameAt(listed); // the list's spelling names the files
    } else {
        const QString refusal
            = name.isEmpty() ? QStringLiteral("a note needs a name") : store.nameRefusal(name);
        if (!refusal.isEmpty())
            return fail(QStringLiteral("cannot make the note \"%1\": %2").arg(name, refusal));
    }
    if (QFileInfo::exists(store.lockedPath(name)))
        return fail(
            QStringLiteral("\"%1\" is a locked note; unlock it to add text to it, nothing was appended")
                .arg(name));
    const std::optional<QString> added = appendedText(args.mid(2));
    if (!added)
        return kFailed;

    const QString path = store.textPath(name);
    NoteFileText note;
    if (QFileInfo::exists(path)) {
        // A file that cannot be read is never written over.
        std::optional<NoteFileText> read = readNoteFile(path);
        if (!read)
            return fail(unableToReadText(path));
        note = std::move(*read);
    }
    const TextEncoding had = note.encoding;
    note.text = withLinesAppended(note.text, *added);

    // Listed before the write: appendName drops versions an earlier note of
    // this name left, which must not take the version this write keeps.
    const bool listing = listed < 0 && store.appendName(name);
    NoteHistory history(store.notesPath());
    HistorySave keeping;
    keeping.history = &history;
    QString error;
    TextEncoding used = had;
    if (!writeNoteKeepingHistory(path, name, note.text, had, keeping, &error, &used))
        return fail(QStringLiteral("%1; nothing was appended").arg(error));
    if (!keeping.historyError.isEmpty())
        print(stderr,
            QStringLiteral("quillmere-tool: the text was appended, but the earlier text could not be kept "
                           "in the note's history: %1\n")
                .arg(keeping.historyError));
    if (used != had)
        print(stderr,
            QStringLiteral("quillmere-tool: \"%1\" is now written in UTF-8: the appended text does not fit "
                           "its encoding\n")
                .arg(name));
    if (listing && !store.saveList(&error))
        return fail(QStringLiteral("the text was appended to %1, but the note could not be listed: %2")
                        .arg(path, error));
    return 0;
}

// import: what the Import dialog does, for the notes named or all of them.
int runImport(QStringList args)
{
    const bool overwrite = args.removeAll(QStringLiteral("--overwrite")) > 0;
    if (args.size() < 2)
        return fail(
            QStringLiteral("usage: quillmere-tool import FILE.qmx NOTES_FOLDER [NAME...] [--overwrite]"),
            kUsage);
    const QString &file = args[0];
    if (!requireFile(file))
        return fail(QStringLiteral("no such file: %1").arg(file));
    // The key is the built-in one, as for every data file the tool reads.
    const DataFileListing listing = listNoteNamesInFile(file);
    if (!listing.ok())
        return fail(listing.error);
    QStringList inFile;
    for (const NoteRow &row : listing.rows)
        inFile.append(row.name);
    QStringList chosen;
    for (const QString &name : args.mid(2)) {
        const qsizetype i = indexOfNoteName(inFile, name);
        if (i < 0)
            return fail(QStringLiteral("no note named \"%1\" in %2; nothing was imported").arg(name, file));
        if (!chosen.contains(inFile[i]))
            chosen.append(inFile[i]);
    }
    if (args.size() == 2)
        chosen = inFile;

    NoteStore store;
    if (!openNotesFolder(args[1], store))
        return kFailed;
    // Told before the import, from the list it starts from.
    for (const QString &name : std::as_const(chosen)) {
        if (!isValidNoteName(name))
            print(stderr, QStringLiteral("quillmere-tool: skipped \"%1\": not a note name\n").arg(name));
        else if (!overwrite && store.contains(name))
            print(stderr,
                QStringLiteral("quillmere-tool: skipped \"%1\": a note of that name exists (--overwrite "
                               "replaces it)\n")
                    .arg(name));
    }
    QStringList list = store.noteList();
    const ImportResult result = importNoteFiles(file, store.notesPath(), list, chosen, overwrite);
    // What was imported before a failure is listed all the same.
    for (const QString &name : result.appended)
        store.appendName(name);
    QString error;
    if (!result.appended.isEmpty() && !store.saveList(&error))
        return fail(
            QStringLiteral("the notes were imported, but the list could not be written: %1").arg(error));
    if (!result.ok())
        return fail(result.error);
    return 0;
}

const QList<Command> &commands()
{
    static const QList<Command> list {
        { "lock", "[--strong] IN OUT",
            "Locks the plain note file IN into the locked file OUT (.qmk), with the marker\n"
            "line put in front. The password is read from standard input (one line); on a\n"
            "terminal it is asked twice, and nothing is locked when the two differ. IN and\n"
            "OUT must be different files. With --strong, OUT is in the strong format\n"
            "(Argon2id key, AES-256-GCM), which only this program opens.",
            2, 2, [](const QStringList &a) { return runCipher(a, true); }, true },
        { "unlock", "IN OUT",
            "Unlocks the locked file IN, in either format, into the plain note file OUT.\n"
            "The password is read from standard input (one line). A wrong password, a\n"
            "damaged strong file, or an IN that holds plain text, creates no OUT and exits\n"
            "with status 1.",
            2, 2, [](const QStringList &a) { return runCipher(a, false); } },
        { "relock", "[--strong] IN OUT",
            "Locks the locked file IN again into OUT under the same password, read from\n"
            "standard input (one line): in the strong format with --strong, else in the\n"
            "compatible one. The text is never written unlocked.",
            2, 2, runRelock, true },
        { "export", "NOTES_FOLDER OUT.qmx [NAME...]",
            "Exports the notes named in NOTES_FOLDER/Tabs.ini (all of them when no NAME is\n"
            "given) into the data file OUT.qmx, created when missing; records of other\n"
            "notes already in it are kept. Locked notes stay locked. Lines of Tabs.ini that\n"
            "are no note names (with / \\ : * ? \" < > |) are skipped and named on stderr.",
            2, -1, runExport },
        { "list", "FILE.qmx",
            "Prints the notes a data file lists, one per line: name, \"locked\" or \"plain\",\n"
            "and the modification time (\"-\" when there is none), separated by tabs.",
            1, 1, runList },
        { "extract", "FILE.qmx NAME OUT",
            "Writes the content bytes of the note NAME in the data file to OUT (for a\n"
            "locked note, its locked file).",
            3, 3, runExtract },
        { "append", "NOTES_FOLDER NAME [TEXT...]",
            "Appends TEXT (the words joined by spaces) to the note NAME in NOTES_FOLDER as\n"
            "new lines; without TEXT, standard input is appended. The note keeps its\n"
            "encoding, and the text it had is kept in its history. A missing note is made\n"
            "and listed in Tabs.ini. In a to-do list each line becomes a task (a line\n"
            "already written as a row, such as \"[---]Later\", stays as it is). A locked\n"
            "note is refused. A program that has the folder open shows the new text.",
            2, -1, runAppend },
        { "import", "FILE.qmx NOTES_FOLDER [NAME...] [--overwrite]",
            "Imports the notes named (all of them when no NAME is given) from the data file\n"
            "into NOTES_FOLDER, as the program's Import does: new notes are listed in\n"
            "Tabs.ini, and a note whose name is taken is skipped (named on stderr) unless\n"
            "--overwrite is given; a replaced text is kept in the note's history. A damaged\n"
            "data file imports nothing.",
            2, -1, runImport },
    };
    return list;
}

QString usage()
{
    QString text = QStringLiteral("Usage: quillmere-tool COMMAND ARGUMENTS...\n\nCommands:\n");
    for (const Command &c : commands())
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(c.name), QLatin1String(c.arguments));
    text += QStringLiteral("\nquillmere-tool --version prints the version.\n"
                           "quillmere-tool COMMAND --help describes a command. Exit status: 0 on success,\n"
                           "1 when the operation fails, 2 for a wrong command line.\n");
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return fail(QStringLiteral("no command given; try quillmere-tool --help"), kUsage);
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        print(stdout, usage());
        return 0;
    }
    if (name == QLatin1String("--version")) {
        print(stdout, QStringLiteral("quillmere-tool %1\n").arg(QStringLiteral(QM_VERSION)));
        return 0;
    }
    for (const Command &c : commands()) {
        if (name != QLatin1String(c.name))
            continue;
        // "--" ends the options, for names that begin with a dash.
        const qsizetype end = args.indexOf(QStringLiteral("--"));
        const QStringList options = end < 0 ? args : args.mid(0, end);
        if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
            print(stdout,
                QStringLiteral("Usage: quillmere-tool %1 %2\n\n%3\n")
                    .arg(QLatin1String(c.name), QLatin1String(c.arguments), QLatin1String(c.help)));
            return 0;
        }
        if (c.takesStrong)
            for (qsizetype i = (end < 0 ? args.size() : end) - 1; i >= 0; --i)
                if (args[i] == QLatin1String("--strong")) {
                    args.removeAt(i);
                    g_strong = true;
                }
        if (end >= 0)
            args.removeAt(args.indexOf(QStringLiteral("--")));
        g_commandFiles = args;
        if (args.size() < c.minArgs || (c.maxArgs >= 0 && args.size() > c.maxArgs))
            return fail(QStringLiteral("usage: quillmere-tool %1 %2")
                            .arg(QLatin1String(c.name), QLatin1String(c.arguments)),
                kUsage);
        return c.run(args);
    }
    return fail(QStringLiteral("unknown command \"%1\"; try quillmere-tool --help").arg(name), kUsage);
}
