// The per-user autostart entry: its Exec spelt as the freedesktop.org Desktop
// Entry standard wants, its name, and an entry left by a program that is gone.
#include "core/paths/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

namespace {

// Gives the text after "Exec=" on the first line that starts with it, dropping those five
// characters; an entry with no such line gives an empty string.
QString execLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

// An executable file at path.
bool makeProgram(const QString &path)
{
    // The parent folder is made first, so a path several folders deep inside the temporary folder
    // can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // Each step short-circuits, so the result is false as soon as opening, writing the shebang
    // line or setting the owner read, write and execute bits fails.
    return f.open(QIODevice::WriteOnly) && f.write("#!/bin/sh\n") > 0
        && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void execArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/quillmere"
                               << "\"/usr/bin/quillmere\"";
        QTest::newRow("a space") << "/opt/my notes/quillmere"
                                 << "\"/opt/my notes/quillmere\"";
        QTest::newRow("a percent sign") << "/opt/100%/quillmere"
                                        << "\"/opt/100%%/quillmere\"";
        QTest::newRow("a field code's look") << "/opt/%f/quillmere"
                                             << "\"/opt/%%f/quillmere\"";
        QTest::newRow("a dollar sign") << "/opt/a$b/quillmere"
                                       << "\"/opt/a\\\\$b/quillmere\"";
        QTest::newRow("a double quote") << "/opt/a\"b/quillmere"
                                        << "\"/opt/a\\\\\"b/quillmere\"";
        QTest::newRow("a backquote") << "/opt/a`b/quillmere"
                                     << "\"/opt/a\\\\`b/quillmere\"";
        // One backslash in the path becomes two by the quoting rule and four by the value
        // escaping; the C++ literal doubles each again, hence eight.
        QTest::newRow("a backslash") << "/opt/a\\b/quillmere"
                                     << "\"/opt/a\\\\\\\\b/quillmere\"";
    }
    // The three checks tie the quoting function, the full entry text and the parser together, so a
    // change to one that the others do not follow fails here; the last is the round trip back to
    // the single original path.
    void execArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(desktopExecArgument(path), exec);
        // The entry says the same, and reads back as the path.
        QCOMPARE(execLine(autostartEntryText(path)), exec);
        QCOMPARE(desktopExecArguments(exec), QStringList { path });
    }

    // "\s" stands for a space under the value escaping, so the third row unescapes to "/opt/a b"
    // followed by -x. A field code such as %U is dropped from the arguments, and a quote never
    // closed gives no arguments at all rather than a partial list.
    void execArguments_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("words") << "quillmere --toggle" << QStringList { "quillmere", "--toggle" };
        QTest::newRow("a field code") << "quillmere %U" << QStringList { "quillmere" };
        QTest::newRow("a space escaped") << "\"/opt/a b\"\\s-x" << QStringList { "/opt/a b", "-x" };
        QTest::newRow("quotes left open") << "\"/opt/a" << QStringList {};
        QTest::newRow("nothing") << "" << QStringList {};
    }
    void execArguments()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, arguments);
        QCOMPARE(desktopExecArguments(value), arguments);
    }

    // The autostart folder is not made beforehand, so the write has to create it, and the entry
    // file is named after the application id. Each checked line but the first begins with a
    // newline so that a key only matches at the start of a line; Comment= is checked for presence
    // only.
    void entryIsNamedAfterTheAppId()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(writeAutostartEntry(dir.filePath("autostart"), "/usr/bin/quillmere", &error));
        const QByteArray entry = readFile(dir.filePath("autostart/org.quillmere.Quillmere.desktop"));
        for (const char *line : { "[Desktop Entry]\n", "\nType=Application\n", "\nName=Quillmere\n",
                 "\nIcon=quillmere\n", "\nComment=", "\nExec=\"/usr/bin/quillmere\"\n" })
            QVERIFY2(entry.contains(line), line);
        QVERIFY(hasAutostartEntry(dir.filePath("autostart")));
        QVERIFY(removeAutostartEntry(dir.filePath("autostart"), &error));
        // Removing leaves the folder with no files, and the presence check turns false with it.
        QCOMPARE(QDir(dir.filePath("autostart")).entryList(QDir::Files), QStringList {});
        QVERIFY(!hasAutostartEntry(dir.filePath("autostart")));
    }

    // At start: what is done to the entries found in the autostart folder.
    void staleEntryAtStart_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("entry"); // %1: the program the entry runs
        QTest::addColumn<bool>("programThere");
        QTest::addColumn<QStringList>("filesAfter");
        QTest::addColumn<bool>("runsThisCopy"); // the current name's entry runs the running copy
        // Only the Name line marks an entry as this program's: the row with Name=Other is left
        // alone although its program is missing as well.
        const QString ours = "[Desktop Entry]\nType=Application\nName=Quillmere\nExec=\"%1\"\n";
        const QString id = "org.quillmere.Quillmere.desktop";
        // An entry whose program exists is kept byte for byte; one whose program is gone is
        // rewritten to run the running copy. An entry under the older file name is renamed to the
        // id name and made to run this copy either way.
        QTest::newRow("program there: kept") << id << ours << true << QStringList { id } << false;
        QTest::newRow("program gone: rewritten") << id << ours << false << QStringList { id } << true;
        QTest::newRow("older name, program there: renamed")
            << "quillmere.desktop" << ours << true << QStringList { id } << true;
        QTest::newRow("older name, program gone: renamed")
            << "quillmere.desktop" << ours << false << QStringList { id } << true;
        QTest::newRow("someone else's entry of that name: left")
            << "quillmere.desktop"
            << "[Desktop Entry]\nType=Application\nName=Other\nExec=\"%1\"\n"
            << false << QStringList { "quillmere.desktop" } << false;
        // Exec=sh names a program found on the PATH, not a file path, so the absent old program
        // does not count against it and the bytes stay as written.
        QTest::newRow("a program on the PATH: kept")
            << id << "[Desktop Entry]\nType=Application\nName=Quillmere\nExec=sh\n"
            << false << QStringList { id } << false;
    }
    void staleEntryAtStart()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, entry);
        QFETCH(bool, programThere);
        QFETCH(QStringList, filesAfter);
        QFETCH(bool, runsThisCopy);
        QTemporaryDir dir;
        const QString old = dir.filePath("gone/bin/quillmere");
        if (programThere)
            QVERIFY(makeProgram(old));
        // The running copy's path holds a dollar sign and a space, so a rewritten entry only reads
        // back as this path if both were escaped.
        const QString running = dir.filePath("opt/my$ notes/quillmere");
        QVERIFY(makeProgram(running));
        const QString folder = dir.filePath("autostart");
        writeFile(QDir(folder).filePath(fileName), entry.arg(old).toUtf8());
        const QByteArray before = readFile(QDir(folder).filePath(fileName));

        // An empty string is success; a non-empty one would be the error text.
        QCOMPARE(refreshAutostartEntry(folder, running), QString());
        QCOMPARE(QDir(folder).entryList(QDir::Files), filesAfter);
        // Every row leaves exactly one file, so the first name in filesAfter is the entry to read.
        const QByteArray after = readFile(QDir(folder).filePath(filesAfter.first()));
        if (runsThisCopy)
            QCOMPARE(desktopExecArguments(execLine(after)), QStringList { running });
        else
            QCOMPARE(after, before);
    }
};

// Builds a QCoreApplication, with no GUI, and runs every private slot with each of its data rows.
QTEST_GUILESS_MAIN(TestDesktopEntry)

#include "test_desktop_entry.moc"
