// An error while the windows are being made, before the event loop runs,
// reaches the error handler: the message is shown and the text kept, as for
// an error inside the event loop.
#include "gui/app/application.h"
#include "gui/common/prompts.h"
#include "window_fixture.h"

#include <QtTest>

#include <stdexcept>

class TestStartFailure : public QObject
{
    Q_OBJECT

    QuillmereApplication *app() const { return static_cast<QuillmereApplication *>(qApp); }

private slots:
    // Test mode lets Prompts::takeShown hand back each message box shown since the last call, with
    // its icon and text, so the checks below can inspect them.
    void initTestCase() { Prompts::setTestMode(true); }

    void errorWhileBuildingIsReported_data()
    {
        QTest::addColumn<bool>("windowMade"); // the notes window was made before the error
        QTest::addColumn<bool>("standard"); // a std::exception, else anything else thrown
        QTest::addColumn<QString>("message");
        QTest::newRow("after the notes window") << true << true << "broken part";
        QTest::newRow("before the notes window") << false << true << "broken part";
        // A thrown value that is not a std::exception has no what() text, so the expected message
        // is the generic "Unknown error".
        QTest::newRow("not a standard exception") << true << false << "Unknown error";
    }
    void errorWhileBuildingIsReported()
    {
        QFETCH(bool, windowMade);
        QFETCH(bool, standard);
        QFETCH(QString, message);
        int ended = -1;
        // The end hook records the status instead of ending the program; starting at -1 lets the
        // test tell "asked to end with 1" from "never asked".
        app()->setEndForTesting([&ended](int status) { ended = status; });
        // Declared outside the lambda so the fixture outlives buildGuarded and its notes file can
        // still be read after the error.
        std::unique_ptr<WindowFixture> f;
        const bool built = app()->buildGuarded([&] {
            if (windowMade) {
                f = std::make_unique<WindowFixture>(
                    QStringList { "A" }, QMap<QString, QByteArray> { { "A.txt", "a\r\n" } });
                app()->setMainWindow(f->w.get());
                // Typing "b" into note A before the error makes the file read "ab\r\n" afterwards,
                // which shows the typed text was kept with its line ending despite the failed
                // build.
                f->type("b");
            }
            if (standard)
                throw std::runtime_error("broken part");
            throw 42;
        });
        QVERIFY(!built);
        QCOMPARE(ended, 1);
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QCOMPARE(shown[0].text, QuillmereApplication::errorText(message));
        if (windowMade)
            QCOMPARE(readFile(f->notes("A.txt")), QByteArray("ab\r\n"));
        // The main window is owned by f, which is destroyed when the slot returns, so it is
        // cleared from the application first.
        app()->setMainWindow(nullptr);
    }

    // A body that throws nothing makes buildGuarded return true; the end hook is not called and no
    // message is shown.
    void buildWithoutErrorRunsOn()
    {
        int ended = -1;
        app()->setEndForTesting([&ended](int status) { ended = status; });
        bool ran = false;
        QVERIFY(app()->buildGuarded([&] { ran = true; }));
        QVERIFY(ran);
        QCOMPARE(ended, -1);
        QVERIFY(Prompts::takeShown().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    // The application must exist before the test runs, because app() casts qApp to this type.
    QuillmereApplication app(argc, argv);
    TestStartFailure test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start_failure.moc"
