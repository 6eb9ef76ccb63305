// Writes the seed inputs of every fuzz target with the program's own writers:
//   fuzz_seeds OUT [TESTDATA]
// makes OUT/<target>/ for each target; files of TESTDATA/settings/ become
// ini seeds too. The targets that steer edits with leading bytes get those
// bytes in front of the written file.
#include "fuzz_check.h"

#include "core/about/web_rules.h"
#include "core/exchange/data_file.h"
#include "core/exchange/note_exchange.h"
#include "core/floating/float_settings.h"
#include "core/floating/link_caption.h"
#include "core/ini/ini_file.h"
#include "core/io/atomic_write.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/strong_locked_file.h"
#include "core/notes/note_store.h"
#include "core/notes/note_text.h"
#include "core/reminders/alarm_file.h"
#include "core/settings/colour_text.h"
#include "core/settings/shortcut_text.h"
#include "core/text/lines.h"
#include "core/todo/todo_edits.h"
#include "core/todo/todo_lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Folder that every seed goes under; main sets it from the first argument before any seed is
// written.
QString g_out;
// Counts seeds and reads that went wrong; the run carries on, and main turns any nonzero count
// into exit status 1.
int g_failures = 0;

// Writes one seed as OUT/<target>/<name>, making the target folder on first use. A failure is
// printed on standard error and counted, not fatal, so one bad seed does not stop the rest.
void seed(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString folder = g_out + QLatin1Char('/') + QLatin1String(target);
    QString error;
    if (!QDir().mkpath(folder) || !writeFileAtomically(folder + QLatin1Char('/') + name, bytes, &error)) {
        std::fprintf(stderr, "%s/%s: %s\n", target, qPrintable(name), qPrintable(error));
        ++g_failures;
    }
}

// Reads a file the program's writers just made. On failure it returns an empty array, so the
// caller still writes a seed from whatever it adds around it, and the counted failure makes the
// run end with status 1.
QByteArray readBack(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        ++g_failures;
        return {};
    }
    return f.readAll();
}

// Note text shared by several seeds: a tab, a web address and a mail address with a non-ASCII
// letter give the link and text targets something to find.
const QString kNote = QStringLiteral("First line\nwww.example.org and m\u00e4il@example.org\n\tTabbed\n");

void iniSeeds(const QString &scratch, const QString &testData)
{
    // The same leading bytes go in front of every ini seed, including those copied from TESTDATA.
    const QByteArray steer = QByteArray("\x05") + "Value";
    IniFile ini(scratch + QStringLiteral("/Settings.ini"));
    ini.writeString(QStringLiteral("Settings"), QStringLiteral("Font"), QStringLiteral("DejaVu Sans"));
    ini.writeInt(QStringLiteral("Settings"), QStringLiteral("Height"), 300);
    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("WordWrap"), true);
    ini.writeString(QStringLiteral("Colours"), QStringLiteral("C1"), colourToText(Colours::Cream));
    ini.writeString(QStringLiteral("Note [1]"), QStringLiteral("Caption"), QStringLiteral("caf\u00e9"));
    ini.save();
    seed("ini", QStringLiteral("settings.ini"), steer + readBack(ini.path()));

    // A file in the legacy encoding, which a write must keep or turn into UTF-8 whole.
    IniFile legacy
        = IniFile::fromBytes(QByteArray("[Tabs]\r\nName=caf\xe9\r\n"), scratch + QStringLiteral("/l.ini"));
    legacy.writeString(QStringLiteral("Tabs"), QStringLiteral("Other"), QStringLiteral("\u20ac"));
    legacy.save();
    seed("ini", QStringLiteral("legacy.ini"), steer + readBack(legacy.path()));

    const QDir settings(testData + QStringLiteral("/settings"));
    for (const QString &name : settings.entryList({ QStringLiteral("*.ini") }, QDir::Files))
        seed("ini", QStringLiteral("data-") + name, steer + readBack(settings.filePath(name)));
}

void containerSeeds(const QString &scratch)
{
    const QString notes = scratch + QStringLiteral("/Notes");
    QDir().mkpath(notes);
    writeNoteTextFile(notes + QStringLiteral("/Plain.txt"), kNote);
    writeNoteTextFile(notes + QStringLiteral("/Todo.txt"), QStringLiteral("[todo]\n[0,1]one\n[---]two\n"));
    writeNoteTextFile(notes + QStringLiteral("/Secret.txt"), kNote);
    // Secret.txt is locked into Secret.qmk and its plain copy removed, so only the locked file is
    // left under that name when the export runs.
    lockNoteFile(
        notes + QStringLiteral("/Secret.txt"), notes + QStringLiteral("/Secret.qmk"), fuzzPassword());
    QFile::remove(notes + QStringLiteral("/Secret.txt"));

    const QString qmx = scratch + QStringLiteral("/notes.qmx");
    const ExchangeResult exported = exportNoteFiles(
        qmx, notes, { QStringLiteral("Plain"), QStringLiteral("Todo"), QStringLiteral("Secret") });
    if (!exported.ok()) {
        std::fprintf(stderr, "export: %s\n", qPrintable(exported.error));
        ++g_failures;
    }
    const QByteArray bytes = readBack(qmx);
    // The first byte chooses whether the target also writes.
    seed("data_file", QStringLiteral("export.qmx"), QByteArray(1, '\1') + bytes);
    seed("data_file", QStringLiteral("export-write.qmx"), QByteArray(1, '\0') + bytes);
    // Seven bytes short of the whole export, so the reader meets a file that ends early.
    seed("data_file", QStringLiteral("cut.qmx"), QByteArray(1, '\0') + bytes.left(bytes.size() - 7));
}

void lockSeeds(const QString &scratch)
{
    const QString plain = scratch + QStringLiteral("/lock.txt");
    const QString locked = scratch + QStringLiteral("/lock.qmk");
    writeNoteTextFile(plain, kNote);
    lockNoteFile(plain, locked, fuzzPassword());
    seed("locked_note", QStringLiteral("note.qmk"), readBack(locked));
    // The plain file now holds only the lock marker line, so the next locked file carries an empty
    // note.
    writeFileAtomically(plain, QByteArray(kLockMarker) + "\r\n");
    encryptNoteFile(plain, locked, fuzzPassword());
    seed("locked_note", QStringLiteral("empty.qmk"), readBack(locked));
    lockNoteFile(plain, locked, QStringLiteral("another password"));
    seed("locked_note", QStringLiteral("other-password.qmk"), readBack(locked));

    // Strong files at the cheapest cost, which the strong target's limits allow.
    const Argon2Cost cheap { 64, 1, 1 };
    lockNoteBytesStrong(kNote.toUtf8(), locked, fuzzPassword(), cheap);
    const QByteArray strong = readBack(locked);
    seed("strong_note", QStringLiteral("note.qmk"), strong);
    // Five bytes cut from the end; the strong target checks that such a file leaves no plain file
    // behind.
    seed("strong_note", QStringLiteral("cut.qmk"), strong.left(strong.size() - 5));
    lockNoteBytesStrong(QByteArray(), locked, fuzzPassword(), cheap);
    seed("strong_note", QStringLiteral("empty.qmk"), readBack(locked));
    lockNoteBytesStrong(kNote.toUtf8(), locked, QStringLiteral("another password"), cheap);
    seed("strong_note", QStringLiteral("other-password.qmk"), readBack(locked));
    // The same strong file also goes to the locked-note target, so that target meets the strong
    // format too.
    seed("locked_note", QStringLiteral("strong.qmk"), strong);
}

void todoSeeds()
{
    QStringList lines { QString::fromLatin1(ToDoMarker) };
    appendTodoRow(lines, newTaskLine(QStringLiteral("Buy milk")));
    appendTodoRow(lines, newSeparatorLine(QStringLiteral("Work")));
    appendTodoRow(lines, newTaskLine(QStringLiteral("Write\nreport")));
    setTodoDone(lines, 0, true);
    setTodoPriority(lines, 2, 4);
    lines.append(QString()); // the editor's closing line
    // Three edits: insert at row 1, move row 0 to 2, set row 1 done.
    QByteArray steps(3 * 16, '\0');
    steps[0] = 2, steps[1] = 0, steps[2] = 0, steps[3] = 3, steps.replace(4, 3, "new");
    // Step 2: row byte 1 gives row 0, kind 6 moves it, and argument 2 gives the destination 2 %
    // (row count + 1).
    steps[16] = 1, steps[17] = 6, steps[18] = 2;
    // Step 3: row byte 2 gives row 1, kind 3 sets its done flag, and the argument's low bit 1
    // marks it done.
    steps[32] = 2, steps[33] = 3, steps[34] = 1;
    // The leading 3 is the edit count (3 % 16), so the target takes the 48 step bytes before the
    // list text.
    seed("todo", QStringLiteral("list.txt"), QByteArray(1, '\3') + steps + joinTextLines(lines));
    // Count 2 takes only the first two steps, 32 bytes, ahead of a to-do text whose bracketed
    // lines are cut short.
    seed("todo", QStringLiteral("damaged.txt"),
        QByteArray(1, '\2') + steps.left(32) + "[todo]\r\n[1\r\n[---\r\nx\r\n");
}

void textSeeds()
{
    seed("links", QStringLiteral("links.txt"),
        noteFileBytesFromText(
            kNote + QStringLiteral("see http://user@host.org/a?b=c, mailto:x@y.z and ftp.example.com\r\n")));
    seed("text_codec", QStringLiteral("utf8.txt"), noteFileBytesFromText(kNote, TextEncoding::Utf8));
    seed("text_codec", QStringLiteral("legacy.txt"), noteFileBytesFromText(kNote, TextEncoding::Legacy));
    seed("text_codec", QStringLiteral("bom.txt"), QByteArray("\xEF\xBB\xBF") + noteFileBytesFromText(kNote));
    // The explicit length 14 keeps the NUL byte and what follows inside the seed; without it the
    // literal would end at the NUL.
    seed("text_codec", QStringLiteral("nul.txt"), QByteArray("before\0after\r\n", 14));
    // Steering byte: bit 0 exact case, the rest the query's length.
    seed("note_search", QStringLiteral("accents.txt"),
        QByteArray(1, char(4 << 1)) + QStringLiteral("café").toUtf8() + noteFileBytesFromText(kNote)
            + QStringLiteral("Un CAFE\u0301 noir, un café crème\r\n").toUtf8());
    seed("note_search", QStringLiteral("todo-exact.txt"),
        QByteArray(1, char(1 | (3 << 1))) + "milk" + "[todo]\r\n[0,1]buy milk\r\n[---]Milk\r\n");

    // Each settings seed is the number in four bytes, most significant first, then the text;
    // 0x00DBE4E6 becomes 00 DB E4 E6.
    const auto settingsSeed = [](const char *name, quint32 number, const QString &text) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char(number >> shift));
        seed("settings_text", QString::fromLatin1(name), bytes + text.toUtf8());
    };
    settingsSeed("colour-name", Colours::Cream, colourToText(systemColour(SystemColour::BtnFace)));
    settingsSeed("colour-hex", 0x00DBE4E6, colourToText(0x00DBE4E6));
    settingsSeed("shortcut", 0x4000 | 0x2000 | 'Q', shortcutToText(ShortcutBits::Alt | 0x6B));
    settingsSeed("shortcut-caret", ShortcutBits::Shift | 0x70, QStringLiteral("^F12"));
}

void reminderSeeds()
{
    // The last row has a name but no fields; the second seed differs from the first only by its
    // last check time.
    AlarmFileContent content;
    content.rows = {
        { QStringLiteral("Dentist"),
            { "Once", "16/12/2026, 09:30", "2026-12-16", "", "09:30", "", "1", "Bring the card" } },
        { QStringLiteral("Stand-up"),
            { "Weekly", "Mondays, 10:00", "", "1", "10:00", "/tmp/a.odt", "3", "" } },
        { QStringLiteral("Tea"), { "Daily", "Every day, 16:00", "", "", "16:00", "", "2", "" } },
        { QStringLiteral("kept, never triggers"), {} },
    };
    seed("alarm_file", QStringLiteral("alarm.dat"), alarmFileBytes(content));
    content.lastCheck = QDateTime(QDate(2026, 12, 16), QTime(8, 59));
    seed("alarm_file", QStringLiteral("with-last-check.dat"), alarmFileBytes(content));
}

void floatingSeeds()
{
    // The ini starts empty and in memory; the second section changes width and alpha from the
    // defaults, so the seed holds one default section and one that differs.
    IniFile ftabs = IniFile::fromBytes(QByteArray());
    FloatSettings s = FloatSettings::fromDefaults(FloatDefaults());
    s.write(ftabs, QStringLiteral("Links"));
    s.Width = 300;
    s.AlphaValue = 160;
    s.write(ftabs, QStringLiteral("Shopping"));
    seed("float_section", QStringLiteral("ftabs.ini"), ftabs.toBytes());
    seed("float_caption", QStringLiteral("title.txt"), titleCaptionFor(QStringLiteral("Links")).toUtf8());
    seed("float_caption", QStringLiteral("note.txt"),
        noteFileBytesFromText(kNote + QStringLiteral("<b>not bold</b><br><link>x</link> <img src=a>\r\n")));
}

// A list written by the note store itself, over the files the target makes
// from the two bytes in front (see fuzz_note_list.cpp), then damaged copies.
void noteListSeeds(const QString &scratch)
{
    const QString program = scratch + QStringLiteral("/store");
    NoteStore store;
    store.open(program);
    store.createNamed(QStringLiteral("Alpha"));
    store.createNamed(QStringLiteral("Gr\u00fc\u00dfe"));
    store.createNamed(QStringLiteral("Beta"));
    // Read after the three notes are created, so the list is the one the store itself wrote.
    const QByteArray list = readBack(tabsFilePath(store.notesPath()));
    // Alpha.txt, Beta.txt, New Note 0.txt and Grüße.qmk.
    const QByteArray files("\x45\x02", 2);
    // Each note-list seed is the two file bytes, one flag byte, then the list body.
    const auto steered
        = [&](const char *flags, const QByteArray &bytes) { return files + QByteArray(flags, 1) + bytes; };
    seed("note_list", QStringLiteral("list.ini"), steered("\0", list));
    seed("note_list", QStringLiteral("other-case.ini"), steered("\2", list));
    seed("note_list", QStringLiteral("missing.ini"), steered("\1", QByteArray()));
    seed("note_list", QStringLiteral("folder.ini"), steered("\4", QByteArray()));
    // The list written twice gives every name two times.
    seed("note_list", QStringLiteral("twice.ini"), steered("\0", list + list));
    seed("note_list", QStringLiteral("cut.ini"), steered("\0", list.left(list.size() / 2)));
    seed("note_list", QStringLiteral("no-file.ini"), steered("\0", "Gone\r\nAlso gone\r\n"));
    seed("note_list", QStringLiteral("legacy.ini"),
        steered("\0",
            "Alpha\r\nGr\xfc\xdf"
            "e\r\n"));
    // A NUL, a 0xFF byte and both kinds of line end, with the length given so that the NUL stays
    // in.
    seed("note_list", QStringLiteral("binary.ini"), steered("\0", QByteArray("\0\xff\r\n\n", 5)));
}

// Version files as the website serves them; the program only reads them.
void versionSeeds()
{
    // Written with two decimals and one above the installed version; same.txt below is exactly the
    // installed version, the case in which the target checks that the report shows a single line.
    seed("version_file", QStringLiteral("newer.txt"),
        QByteArray::number(double(InstalledVersion + 1), 'f', 2) + "\r\nWhat is new:\r\n- faster start\r\n");
    seed("version_file", QStringLiteral("same.txt"),
        QByteArray::number(double(InstalledVersion), 'f', 2) + "\n");
    // A comma where a decimal point might be: the target reads each file under the C and the
    // German locale and checks the two reads agree.
    seed("version_file", QStringLiteral("comma.txt"), "100,5\r\nnot a number here\r\n");
    seed("version_file", QStringLiteral("empty.txt"), QByteArray());
}

// Clipboard changes for the capture gesture: a held Ctrl+C (two copies of
// the same text 30 ms apart), a single copy, a secret pair.
void captureSeeds()
{
    // Every capture seed starts with the same 16 bytes of text, so the seeds differ only in the
    // bytes after it.
    const QByteArray text(16, 'x');
    seed("capture", QStringLiteral("held.bin"), text + QByteArray("\x06\x03\x06\x03\xff\x00", 6));
    seed("capture", QStringLiteral("single.bin"), text + QByteArray("\x06\x63", 2));
    seed("capture", QStringLiteral("secret.bin"), text + QByteArray("\x06\x13\x06\x13", 4));
}

} // namespace

// Language files written with the profile writer; the shipped translations
// are real ones.
void languageSeeds(const QString &scratch, const QString &testData)
{
    const QByteArray steer(1, '\2');
    IniFile ini(scratch + QStringLiteral("/Deutsch.qmt"));
    ini.writeString(
        QStringLiteral("Info"), QStringLiteral("Type"), QStringLiteral("Quillmere Language file"));
    ini.writeInt(QStringLiteral("Info"), QStringLiteral("ProgVer"), 100);
    ini.writeString(QStringLiteral("Info"), QStringLiteral("Language"), QStringLiteral("Deutsch"));
    ini.writeString(
        QStringLiteral("Strings"), QStringLiteral("Colors & Fonts:"), QStringLiteral("Farben & Schriften:"));
    ini.writeString(QStringLiteral("Strings"), QStringLiteral("Close"), QStringLiteral("Schlie\u00dfen"));
    ini.writeString(QStringLiteral("Strings"), QStringLiteral("Empty"), QString());
    // small.qmt is seeded only if the save worked; the legacy seed below needs no file and is
    // always written.
    if (ini.save())
        seed("language_file", QStringLiteral("small.qmt"), steer + readBack(ini.path()));
    seed("language_file", QStringLiteral("legacy.qmt"),
        steer
            + QByteArray("[Info]\r\nType=Quillmere Language file\r\n[Strings]\r\nOpen=\xd6"
                         "ffnen\r\n"));
    const QString shipped = testData + QStringLiteral("/../../data/languages");
    for (const QString &name : QDir(shipped).entryList({ QStringLiteral("*.qmt") }, QDir::Files))
        seed("language_file", QStringLiteral("shipped-") + name,
            steer + readBack(shipped + QLatin1Char('/') + name));
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT [TESTDATA]\n", argv[0]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    const QString testData = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The scratch folder and all the files the writers leave in it are removed when main returns;
    // only OUT keeps the seeds.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    iniSeeds(scratch.path(), testData);
    containerSeeds(scratch.path());
    lockSeeds(scratch.path());
    reminderSeeds();
    floatingSeeds();
    todoSeeds();
    textSeeds();
    languageSeeds(scratch.path(), testData);
    captureSeeds();
    noteListSeeds(scratch.path());
    versionSeeds();
    // Status 1 when any seed or read failed, even though the other seeds were still written.
    return g_failures == 0 ? 0 : 1;
}
