// Notes on the desktop in the real program: the windows listed in FTabs.ini
// come up after start-up where they were left, the close on SIGTERM writes
// the list and every window's place back, and the next start brings them
// back the same.
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int Deadline = 15000;
const QByteArray NoSplash = "[Settings]\r\nShowSplash=0\r\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray valueOf(const QByteArray &file, const QByteArray &section, const QByteArray &key)
{
    bool inSection = false;
    for (QByteArray line : file.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('['))
            inSection = line == "[" + section + "]";
        else if (inSection && line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    }
    return "<missing>";
}

} // namespace

class TestFloatingE2E : public QObject
{
    Q_OBJECT
    std::unique_ptr<XSession> x;

    QList<QRect> floatingPlaces() const
    {
        QList<QRect> places;
        for (unsigned long w : x->windowsByRole("floating-note"))
            if (x->isViewable(w))
                places << x->rootGeometry(w);
        std::sort(places.begin(), places.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        return places;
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
    void cleanupTestCase() { x.reset(); }

    void twoNotesComeBackAfterSigterm()
    {
        QuillmereRun p(*x, QStringLiteral(QUILLMERE_EXE), NoSplash);
        const QString notes = p.programFolder() + "/Notes/";
        QVERIFY(writeFile(notes + "Tabs.ini", "Shopping\r\nLinks\r\n"));
        QVERIFY(writeFile(notes + "Shopping.txt", "milk\r\nbread\r\n"));
        QVERIFY(writeFile(notes + "Links.txt", "see www.example.org\r\n"));
        // Links was attached first, then Shopping.
        QVERIFY(writeFile(p.programFolder() + "/FTabs.ini",
            "[/Floating]\r\nTabs=Links,Shopping,\r\n"
            "[Links]\r\nWidth=200\r\nHeight=90\r\nXPos=60\r\nYPos=80\r\nUrl=1\r\n"
            "[Shopping]\r\nWidth=240\r\nHeight=120\r\nXPos=400\r\nYPos=200\r\nAlphaValue=153\r\n"));
        const QList<QRect> expected { QRect(60, 80, 200, 90), QRect(400, 200, 240, 120) };

        QVERIFY(p.start());
        QVERIFY2(x->waitFor([&] { return floatingPlaces() == expected; }, Deadline),
            qPrintable(QString::number(floatingPlaces().size()) + " windows"));
        QVERIFY(p.terminate());
        const QByteArray ftabs = p.file("FTabs.ini");
        QCOMPARE(valueOf(ftabs, "/Floating", "Tabs"), QByteArray("Links,Shopping,"));
        QCOMPARE(valueOf(ftabs, "Shopping", "XPos"), QByteArray("400"));
        QCOMPARE(valueOf(ftabs, "Shopping", "AlphaValue"), QByteArray("153"));
        QCOMPARE(valueOf(ftabs, "Links", "Width"), QByteArray("200"));

        QVERIFY(p.start());
        QVERIFY2(x->waitFor([&] { return floatingPlaces() == expected; }, Deadline),
            qPrintable(QString::number(floatingPlaces().size()) + " windows"));
        QVERIFY(p.terminate());
        QCOMPARE(valueOf(p.file("FTabs.ini"), "/Floating", "Tabs"), QByteArray("Links,Shopping,"));
    }
};

QTEST_GUILESS_MAIN(TestFloatingE2E)
#include "test_floating.moc"
