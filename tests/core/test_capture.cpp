// Clipboard capture: the gesture, the secret marker, the targets, the text a
// capture writes, the names a new note may take; and the update check's
// reading of the version file.
#include "core/about/web_rules.h"
#include "core/capture/capture_choices.h"
#include "core/capture/capture_rules.h"
#include "core/ini/ini_file.h"
#include "core/notes/note_text.h"
#include "core/settings/settings_file.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<ClipboardChange>)
Q_DECLARE_METATYPE(CaptureNameProblem)

namespace {

enum Flag
{
    Ctrl = 1, // left Ctrl down
    Locked = 2,
    Off = 4, // capture disabled
    Secret = 8,
    NoText = 16,
};

ClipboardChange copy(qint64 ms, const QString &text, int flags = Ctrl)
{
    ClipboardChange c;
    c.ms = ms;
    if (!(flags & NoText))
        c.text = text;
    c.leftCtrl = flags & Ctrl;
    c.lockedOut = flags & Locked;
    c.enabled = !(flags & Off);
    c.secret = flags & Secret;
    return c;
}

// Key repeat: the same copy every 33 ms from `from` for `count` times.
QList<ClipboardChange> held(qint64 from, const QString &text, int count, int flags = Ctrl)
{
    QList<ClipboardChange> out;
    for (int i = 0; i < count; ++i)
        out << copy(from + 33 * i, text, flags);
    return out;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestCapture : public QObject
{
    Q_OBJECT
private slots:
    void gesture_data()
    {
        QTest::addColumn<QList<ClipboardChange>>("changes");
        QTest::addColumn<QStringList>("captured");
        QTest::newRow("held left Ctrl+C captures once") << held(0, "abc", 20) << QStringList { "abc" };
        QTest::newRow("a single short Ctrl+C") << QList { copy(0, "abc") } << QStringList {};
        QTest::newRow("right Ctrl held") << held(0, "abc", 20, 0) << QStringList {};
        QTest::newRow("a modal window open") << held(0, "abc", 20, Ctrl | Locked) << QStringList {};
        QTest::newRow("capture disabled") << held(0, "abc", 20, Ctrl | Off) << QStringList {};
        QTest::newRow("marked secret") << held(0, "hunter2", 20, Ctrl | Secret) << QStringList {};
        QTest::newRow("no text on the clipboard") << held(0, "", 20, Ctrl | NoText) << QStringList {};
        QTest::newRow("the second copy a second later")
            << QList { copy(0, "abc"), copy(1000, "abc") } << QStringList {};
        QTest::newRow("the second copy just inside the second")
            << QList { copy(0, "abc"), copy(999, "abc") } << QStringList { "abc" };
        QTest::newRow("another text second") << QList { copy(0, "abc"), copy(50, "xyz") } << QStringList {};
        QTest::newRow("another text between two of the first")
            << QList { copy(0, "abc"), copy(50, "xyz"), copy(90, "abc") } << QStringList { "abc" };
        QTest::newRow("Ctrl pressed only from the second copy")
            << QList { copy(0, "abc", 0), copy(40, "abc"), copy(80, "abc") } << QStringList { "abc" };
        QTest::newRow("the first copy's text is what is captured")
            << QList { copy(0, "first"), copy(40, "other"), copy(80, "first") } << QStringList { "first" };
        QTest::newRow("two gestures")
            << held(0, "one", 10) + held(2000, "two", 10) << QStringList { "one", "two" };
        QTest::newRow("lockout after the start does not confirm")
            << QList { copy(0, "abc"), copy(40, "abc", Ctrl | Locked) } << QStringList {};
    }
    void gesture()
    {
        QFETCH(QList<ClipboardChange>, changes);
        QFETCH(QStringList, captured);
        QCOMPARE(capturesOf(changes), captured);
    }

    void secretMarker_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QByteArray>("hint");
        QTest::addColumn<bool>("secret");
        const QString kde = "x-kde-passwordManagerHint";
        QTest::newRow("plain text") << QStringList { "text/plain" } << QByteArray() << false;
        QTest::newRow("password manager")
            << QStringList { "text/plain", kde } << QByteArray("secret") << true;
        QTest::newRow("with a line break")
            << QStringList { kde, "text/plain" } << QByteArray("secret\n") << true;
        QTest::newRow("hint of another value")
            << QStringList { "text/plain", kde } << QByteArray("public") << false;
        QTest::newRow("Windows: exclude from monitors") << QStringList { "text/plain",
            "application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"" }
                                                        << QByteArray() << true;
        QTest::newRow("Windows: viewer ignore")
            << QStringList { "text/plain", "application/x-qt-windows-mime;value=\"Clipboard Viewer Ignore\"" }
            << QByteArray() << true;
    }
    void secretMarker()
    {
        QFETCH(QStringList, formats);
        QFETCH(QByteArray, hint);
        QFETCH(bool, secret);
        const auto dataOf
            = [&](const QString &f) { return f == "x-kde-passwordManagerHint" ? hint : QByteArray("text"); };
        QCOMPARE(isSecretClipboard(formats, dataOf), secret);
    }

    void targetsAreThePlainNotes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString p = dir.path() + '/';
        QVERIFY(writeBytes(p + "Plain.txt", "a\r\n"));
        QVERIFY(writeBytes(p + "List.txt", "[todo]\r\n[ ] milk\r\n"));
        QVERIFY(writeBytes(p + "Secret.qmk", "locked"));
        QVERIFY(writeBytes(p + "Empty.txt", ""));
        const QStringList list { "List", "Plain", "Secret", "Unsaved", "Empty" };
        QCOMPARE(captureTargets(list, p), (QStringList { "Plain", "Unsaved", "Empty" }));
    }

    // From the note's bytes on disk to the bytes written after a capture.
    void addedText_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("captured");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("append") << true << QByteArray("a\r\nb\r\n") << "X" << false
                                << QByteArray("a\r\nb\r\n\r\nX\r\n");
        QTest::newRow("insert") << true << QByteArray("a\r\nb\r\n") << "X" << true
                                << QByteArray("X\r\n\r\na\r\nb\r\n");
        QTest::newRow("append, no file") << false << QByteArray() << "X" << false << QByteArray("\r\nX\r\n");
        QTest::newRow("insert, no file") << false << QByteArray() << "X" << true << QByteArray("X\r\n\r\n");
        QTest::newRow("lines of the capture stay lines")
            << true << QByteArray("a\r\n") << "x\ny\r\nz" << false << QByteArray("a\r\n\r\nx\r\ny\r\nz\r\n");
    }
    void addedText()
    {
        QFETCH(bool, hasFile);
        QFETCH(QByteArray, before);
        QFETCH(QString, captured);
        QFETCH(bool, insert);
        QFETCH(QByteArray, after);
        const std::optional<QString> old
            = hasFile ? std::optional<QString>(noteTextFromFileBytes(before)) : std::nullopt;
        QCOMPARE(noteFileBytesFromText(textWithCapture(old, captured, insert)), after);
    }

    void newNoteName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CaptureNameProblem>("problem");
        QTest::newRow("free") << "Ideas 2" << CaptureNameProblem::None;
        QTest::newRow("slash") << "a/b" << CaptureNameProblem::BadCharacter;
        QTest::newRow("colon") << "c:" << CaptureNameProblem::BadCharacter;
        QTest::newRow("pipe") << "a|b" << CaptureNameProblem::BadCharacter;
        QTest::newRow("line break") << "a\nb" << CaptureNameProblem::BadCharacter;
        QTest::newRow("empty") << "" << CaptureNameProblem::BadCharacter;
        QTest::newRow("taken") << "Ideas" << CaptureNameProblem::Taken;
        QTest::newRow("taken, other case") << "iDEAS" << CaptureNameProblem::Taken;
    }
    void newNoteName()
    {
        QFETCH(QString, name);
        QFETCH(CaptureNameProblem, problem);
        QCOMPARE(checkCaptureNoteName(name, { "New Note 0", "Ideas" }), problem);
    }

    // The dialog's choices come back from the file they were saved to, and
    // a save that carries none leaves the section as it was.
    void choicesRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("Settings.ini");
        const CaptureChoices chosen { true, true, "Ideas" };
        QVERIFY(
            saveSettingsFile(path, NotesWindowSettings(), nullptr, std::nullopt, nullptr, nullptr, &chosen));
        QCOMPARE(CaptureChoices::read(IniFile(path)), chosen);
        QVERIFY(saveSettingsFile(path, NotesWindowSettings(), nullptr, std::nullopt));
        QCOMPARE(CaptureChoices::read(IniFile(path)), chosen);
        QCOMPARE(CaptureChoices::read(IniFile::fromBytes("[Clipboard_Capture]\r\nCreateNew=x\r\n")),
            CaptureChoices());
    }

    void versionFile_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QStringList>("info");
        const QString noConnection = "Could not connect to the Quillmere website.";
        QTest::newRow("the same") << QByteArray("100\r\n") << "100.00"
                                  << QStringList { "You have the latest version available." };
        QTest::newRow("newer with lines") << QByteArray("101\r\nFaster.\r\nSmaller.\r\n") << "101.00"
                                          << QStringList { "Faster.", "Smaller." };
        QTest::newRow("older") << QByteArray("99\r\nOld.\r\n") << "99.00" << QStringList { "Old." };
        QTest::newRow("a fraction") << QByteArray("1.5\r\nA line\r\n") << "1.50" << QStringList { "A line" };
        QTest::newRow("100.00 is the same")
            << QByteArray("100.00") << "100.00" << QStringList { "You have the latest version available." };
        QTest::newRow("LF line ends") << QByteArray("101\nx\n") << "101.00" << QStringList { "x" };
        QTest::newRow("empty") << QByteArray() << "n/a" << QStringList { noConnection };
        QTest::newRow("empty first line")
            << QByteArray("\r\n101\r\n") << "n/a" << QStringList { noConnection };
        QTest::newRow("garbage") << QByteArray("<html>Not found</html>") << "n/a"
                                 << QStringList { noConnection };
        QTest::newRow("decimal comma") << QByteArray("1,5") << "n/a" << QStringList { noConnection };
        QTest::newRow("not a finite number") << QByteArray("inf") << "n/a" << QStringList { noConnection };
    }
    void versionFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, latest);
        QFETCH(QStringList, info);
        const VersionReport r = versionReport(InstalledVersion, readVersionFile(body));
        QCOMPARE(r.installed, QStringLiteral("100.00"));
        QCOMPARE(r.latest, latest);
        QCOMPARE(r.info, info);
    }

    void webAddresses_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("homepage");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QStringList>("refused"); // the keys told on the error stream
        const QString home = "https://quillmere.example.org/";
        const QString version = "https://quillmere.example.org/version.txt";
        QTest::newRow("none set") << QByteArray() << home << version << QStringList {};
        QTest::newRow("https set") << QByteArray(
            "HomepageURL=https://notes.test/q/\r\nUpdateURL=https://notes.test/v\r\n")
                                   << "https://notes.test/q/"
                                   << "https://notes.test/v" << QStringList {};
        QTest::newRow("plain http refused") << QByteArray("UpdateURL=http://notes.test/v\r\n") << home
                                            << version << QStringList { "UpdateURL" };
        QTest::newRow("a file refused") << QByteArray("UpdateURL=file:///etc/passwd\r\n") << home << version
                                        << QStringList { "UpdateURL" };
        QTest::newRow("garbage refused")
            << QByteArray("HomepageURL=:::\r\n") << home << version << QStringList { "HomepageURL" };
        QTest::newRow("empty: the built-in one, nothing told")
            << QByteArray("HomepageURL=\r\nUpdateURL= \r\n") << home << version << QStringList {};
    }
    void webAddresses()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, homepage);
        QFETCH(QString, update);
        QFETCH(QStringList, refused);
        const WebAddresses w = WebAddresses::read(IniFile::fromBytes("[Settings]\r\n" + lines));
        QCOMPARE(w.Homepage, homepage);
        QCOMPARE(w.Update, update);
        QVERIFY(isOpenableLink(w.Donate));
        QVERIFY(isOpenableLink("mailto:" + w.Mail));
        QCOMPARE(w.refused.size(), refused.size());
        for (qsizetype i = 0; i < refused.size(); ++i)
            QVERIFY2(w.refused[i].startsWith("the " + refused[i] + " setting "), qPrintable(w.refused[i]));
    }

    void openableLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://quillmere.example.org/" << true;
        QTest::newRow("mailto") << "mailto:contact@quillmere.example.org" << true;
        QTest::newRow("http") << "http://quillmere.example.org/" << false;
        QTest::newRow("file") << "file:///usr/bin/sh" << false;
        QTest::newRow("a program") << "/usr/bin/sh" << false;
        QTest::newRow("mailto without address") << "mailto:" << false;
    }
    void openableLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(isOpenableLink(url), openable);
    }

    // A locale with a decimal comma changes neither the reading nor the showing.
    void versionFileIgnoresTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const VersionReport r = versionReport(InstalledVersion, readVersionFile("1.5\r\n"));
        QLocale::setDefault(before);
        QCOMPARE(r.latest, QStringLiteral("1.50"));
    }
};

QTEST_GUILESS_MAIN(TestCapture)
#include "test_capture.moc"
