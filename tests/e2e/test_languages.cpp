// The real program started with a language in Settings.ini: its tray menu,
// opened with a right click on the docked icon, shows its captions in that
// language. The language file is the shipped one, found where the program
// looks for shipped languages. The program tells the captions of every menu
// it shows through QUILLMERE_MENU_LOG.
#include "build_paths.h"
#include "x_session.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Deadline = 15000;

QByteArray settingsFor(const QByteArray &language)
{
    return "[WindowsProps]\r\nFirstLaunch_100=0\r\nLanguage=" + language
        + "\r\n[Settings]\r\nShowSplash=0\r\n";
}

// The captions of the first menu the program logged, empty until it did.
QStringList firstMenu(const QString &log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = f.readLine();
    if (!line.endsWith('\n'))
        return {};
    return QString::fromUtf8(line.chopped(1)).split(QLatin1Char('\t'));
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;

private slots:
    void initTestCase()
    {
        x = std::make_unique<XSession>();
        QString error;
        QVERIFY2(x->start(&error), qPrintable(error));
        QVERIFY2(x->startTray(&error), qPrintable(error));
    }
    void cleanupTestCase() { x.reset(); }

    void trayMenuInTheChosenLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        QTest::newRow("German") << QByteArray("Deutsch.qmt")
                                << QStringList { "Erinnerungen", "Notizen importieren/exportieren",
                                       "Einstellungen...", QString::fromUtf8("Über Quillmere..."),
                                       "Startleiste anzeigen", "Beenden" }
                                << QStringList { "Reminders", "Close" };
        QTest::newRow("English") << QByteArray() << QStringList { "Reminders", "Preferences...", "Close" }
                                 << QStringList { "Erinnerungen", "Beenden" };
    }
    void trayMenuInTheChosenLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        QTemporaryDir logs;
        QVERIFY(logs.isValid());
        const QString log = logs.filePath("menus.log");
        QuillmereRun program(*x, quillmereExe(), settingsFor(language));
        program.setEnvironment("QUILLMERE_MENU_LOG", log);
        QVERIFY(program.start());
        QVERIFY(x->waitFor([&] { return x->trayIcon("Quillmere") != 0; }, Deadline));

        const QPoint c = x->rootGeometry(x->trayIcon("Quillmere")).center();
        QCOMPARE(
            x->run("xdotool", { "mousemove", QString::number(c.x()), QString::number(c.y()), "click", "3" }),
            0);
        QVERIFY2(x->waitFor([&] { return !firstMenu(log).isEmpty(); }, Deadline), "no menu was shown");
        const QStringList captions = firstMenu(log);
        for (const QString &caption : shown)
            QVERIFY2(captions.contains(caption), qPrintable(caption + " not in: " + captions.join(" | ")));
        for (const QString &caption : notShown)
            QVERIFY2(!captions.contains(caption), qPrintable(caption + " in: " + captions.join(" | ")));

        QCOMPARE(x->run("xdotool", { "key", "Escape" }), 0);
        QVERIFY(program.terminate());
    }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "test_languages.moc"
