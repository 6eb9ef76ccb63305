// Clipboard capture in the real program: copies made while the left Ctrl key
// is held (as xdotool holds it in the X server) reach the chosen note; the
// same copies without it leave the note alone.
#include "build_paths.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

constexpr int Deadline = 15000;
// Straight into the note Inbox, at its end, without asking.
const QByteArray Settings = "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n"
                            "ClipCapture_Enabled=1\r\nClipCapture_Ask=0\r\nClipCapture_InsertText=0\r\n"
                            "ClipCapture_Note=Inbox\r\n";

} // namespace

class TestCaptureE2E : public QObject
{
    Q_OBJECT
    std::unique_ptr<XSession> x;
    bool key(const QString &action, const QString &keyName) const
    {
        return x->run("xdotool", { action, keyName }) == 0;
    }

private slots:
    void initTestCase()
    {
        x = std::make_unique<XSession>();
        QString error;
        if (!x->start(&error))
            QSKIP(qPrintable("no X session: " + error));
        if (!x->startTray(&error))
            QSKIP(qPrintable("no tray host: " + error));
    }
    void cleanup() { key("keyup", "Control_L"); }
    void cleanupTestCase() { x.reset(); }

    void copiesWithLeftCtrlHeldAreCaptured()
    {
        QuillmereRun p(*x, quillmereExe(), Settings);
        ClipboardOwner clipboard(*x);
        const auto copy = [&](const QByteArray &text) { return clipboard.copy(text); };
        const QString notes = p.programFolder() + "/Notes/";
        QVERIFY(writeTestFile(notes + "Tabs.ini", "Inbox\r\n"));
        QVERIFY(writeTestFile(notes + "Inbox.txt", "first line\r\n"));
        QVERIFY(p.start());
        QVERIFY(x->waitFor([&] { return x->trayIcon("Quillmere") != 0; }, Deadline));

        // Copied twice without Ctrl: nothing happens.
        QVERIFY(copy("not for the note"));
        QVERIFY(copy("not for the note"));
        QTest::qWait(2000);
        QCOMPARE(p.file("Notes/Inbox.txt"), QByteArray("first line\r\n"));

        // Ctrl held, the same text copied twice within a second. The program
        // looks at Ctrl when a copy reaches it, so Ctrl stays down until the
        // note has the text; and as a loaded machine can start the second
        // copy more than a second after the first, a third may be needed.
        QVERIFY(key("keydown", "Control_L"));
        QVERIFY(copy("captured text"));
        bool captured = false;
        for (int i = 0; i < 3 && !captured; ++i) {
            QVERIFY(copy("captured text"));
            captured = x->waitFor(
                [&] { return p.file("Notes/Inbox.txt").contains("captured text"); }, Deadline / 3);
        }
        QVERIFY(key("keyup", "Control_L"));
        QVERIFY2(captured, p.file("Notes/Inbox.txt").constData());
        const QByteArray note = p.file("Notes/Inbox.txt");
        QVERIFY(note.startsWith("first line\r\n"));
        QVERIFY(!note.contains("not for the note"));
        // The confirmation comes up on the desktop.
        QVERIFY(x->waitFor(
            [&] {
                const unsigned long w = x->windowByRole("desktop-popup");
                return w && x->isViewable(w);
            },
            Deadline));
        QVERIFY(p.terminate());
        QVERIFY(p.file("Notes/Inbox.txt").contains("captured text"));
    }
};

QTEST_GUILESS_MAIN(TestCaptureE2E)
#include "test_capture.moc"
