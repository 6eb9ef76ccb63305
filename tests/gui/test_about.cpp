// The About and Introduction windows, the first start's Introduction, and
// the update check against a version file served on 127.0.0.1 by the test.
#include "build_paths.h"
#include "gui/about/about_parts.h"
#include "gui/about/about_window.h"
#include "gui/about/introduction_window.h"
#include "gui/about/update_check_window.h"
#include "gui/common/program_module.h"
#include "gui/common/prompts.h"
#include "window_fixture.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Answers every request with one status and body, then closes.
class VersionServer : public QObject
{
public:
    // Listens on a port the system chooses on the loopback address; if listen fails, QVERIFY
    // records the failure and returns from the constructor only.
    VersionServer(int status, const QByteArray &body)
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        // Takes pending connections in a loop, since one newConnection signal can stand for
        // several connections.
        connect(&m_server, &QTcpServer::newConnection, this, [this, status, body] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s, status, body] {
                    // Answers only once the bytes read in this call hold the blank line that ends
                    // an HTTP request header.
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    // Content-Length is the body's byte count, e.g. 5 for "100\r\n"; Connection:
                    // close tells the client that no further responses follow.
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // disconnectFromHost lets the written bytes go out before the socket closes.
                    s->disconnectFromHost();
                });
                // The socket deletes itself once the client is gone; until then it is a child of
                // the server.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // serverPort() is meaningful only after the listen in the constructor succeeded.
    QString url() const { return QString("http://127.0.0.1:%1/version.txt").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

// A port on 127.0.0.1 that nothing listens on.
QString deadUrl()
{
    // Binds so that the system picks a free port, then closes the socket so that nothing listens
    // on that port; an empty result is caught by the QVERIFY in updateCheck.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return QString();
    const quint16 port = probe.serverPort();
    probe.close();
    return QString("http://127.0.0.1:%1/version.txt").arg(port);
}

// Stands in for the browser: notes what it was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // setUrlHandler calls this by the slot name "open", which is why it must be a slot.
    void open(const QUrl &url) { opened << url.toString(); }
};

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    // The network module is where the program was built.
    void initTestCase() { setProgramModuleFolder(QFileInfo(quillmereExe()).path()); }
    void init() { Prompts::setTestMode(true); }
    // Each test must take every prompt it expects with takeShown; any prompt left over fails the
    // test here.
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    // The first line of a body is the version, shown with two decimals: 100 becomes 100.00 and 1.5
    // becomes 1.50. The remaining lines become the information text, joined with \n and without a
    // trailing line end. When the version equals the installed 100.00, a fixed message is shown
    // instead. A non-200 status, an oversized body or no server at all gives n/a and the
    // connection message.
    void updateCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("info");
        const QString noConnection = "Could not connect to the Quillmere website.";
        QTest::newRow("the same") << 200 << QByteArray("100\r\n") << true << "100.00"
                                  << "You have the latest version available.";
        QTest::newRow("newer") << 200 << QByteArray("101\r\nFaster.\r\nSmaller.\r\n") << true << "101.00"
                               << "Faster.\nSmaller.";
        QTest::newRow("older") << 200 << QByteArray("99\r\nOld.\r\nStill.\r\n") << true << "99.00"
                               << "Old.\nStill.";
        QTest::newRow("a fraction") << 200 << QByteArray("1.5\r\nA line\r\n") << true << "1.50"
                                    << "A line";
        QTest::newRow("not found") << 404 << QByteArray("100\r\n") << true << "n/a" << noConnection;
        // The body is MaxBytes letters plus the 5 bytes of "101\r\n", so it is always over the
        // limit.
        QTest::newRow("too large") << 200
                                   << QByteArray("101\r\n") + QByteArray(UpdateCheckWindow::MaxBytes, 'x')
                                   << true << "n/a" << noConnection;
        // Status 0 and an empty body only build a server that is never asked; the window gets
        // deadUrl() instead.
        QTest::newRow("unreachable") << 0 << QByteArray() << false << "n/a" << noConnection;
    }
    void updateCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(QString, latest);
        QFETCH(QString, info);
        // The server is built in every row and lives until the function ends, so it can answer
        // while the window waits.
        VersionServer server(status, body);
        WebAddresses web;
        web.Update = reachable ? server.url() : deadUrl();
        QVERIFY(!web.Update.isEmpty());
        UpdateCheckWindow window(web);
        QSignalSpy finished(&window, &UpdateCheckWindow::checkFinished);
        window.show();
        // The check starts when the window is shown, so it is still running and the wait panel is
        // visible right after show().
        QVERIFY(window.checking());
        QVERIFY(window.findChild<QWidget *>("waitPanel")->isVisible());
        // Waits up to 30 s for checkFinished; a refused connection on the dead port ends well
        // within that.
        QVERIFY(finished.wait(30000));
        QCOMPARE(window.installedText(), QStringLiteral("100.00"));
        QCOMPARE(window.latestText(), latest);
        QCOMPARE(window.information(), info);
        QVERIFY(!window.findChild<QWidget *>("waitPanel")->isVisible());
    }

    void aboutLinks()
    {
        WebAddresses web;
        web.Homepage = "https://notes.test/";
        web.Mail = "contact@notes.test";
        // The second argument is a menu caption; the expected window title drops its trailing
        // dots.
        AboutWindow about(web, "About Quillmere...");
        QCOMPARE(about.windowTitle(), QStringLiteral("About Quillmere"));
        QCOMPARE(
            about.findChild<WebLinkLabel *>("homepageLink")->target(), QStringLiteral("https://notes.test/"));
        // A mail address gets a mailto: prefix as its link target.
        QCOMPARE(about.findChild<WebLinkLabel *>("mailLink")->target(),
            QStringLiteral("mailto:contact@notes.test"));
        QCOMPARE(about.findChild<QLabel *>("translatorCredit")->text(),
            QStringLiteral("The Quillmere developers"));
    }

    void introCloseIsUnderlinedUnderThePointer()
    {
        IntroductionWindow intro;
        intro.show();
        auto *close = intro.findChild<HoverLabel *>("closeLink");
        QVERIFY(!close->font().underline());
        // Sends Enter and Leave straight to the label, so no real pointer movement is needed to
        // check the underline.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(close, &enter);
        QVERIFY(close->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(close, &leave);
        QVERIFY(!close->font().underline());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!intro.isVisible());
    }

    // The text's panel is white from its top band down, the lower half too.
    void introIsWhiteBelowItsBand()
    {
        IntroductionWindow intro;
        intro.show();
        QWidget *main = intro.findChild<QWidget *>("Main");
        QVERIFY(main);
        // Both sampled pixels lie below the top band, three pixels in from the bottom-left and the
        // right edge at three quarters of the height, so they cover the lower half.
        const QImage shot = main->grab().toImage();
        QCOMPARE(shot.pixelColor(2, shot.height() - 3), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() * 3 / 4), QColor(Qt::white));
    }

    // Enter takes the window's OK, not the website; the website button
    // says so when no browser opens.
    void updateWindowButtons_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::newRow("a browser") << true;
        QTest::newRow("no browser") << false;
    }
    void updateWindowButtons()
    {
        QFETCH(bool, browser);
        UrlCatcher catcher;
        if (browser)
            QDesktopServices::setUrlHandler("https", &catcher, "open");
        WebAddresses web;
        web.Homepage = "https://notes.test/";
        // A dead update address makes each check end quickly with the connection message.
        web.Update = deadUrl();
        {
            // The inner block destroys the window before unsetUrlHandler runs.
            UpdateCheckWindow window(web);
            QSignalSpy finished(&window, &UpdateCheckWindow::checkFinished);
            window.show();
            // Activating the window gives it focus, so Return reaches its default button.
            QApplication::setActiveWindow(&window);
            QVERIFY(finished.wait(30000));
            // Falls back to the window itself when no widget has focus.
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Return);
            QVERIFY(!window.isVisible());
            QCOMPARE(window.result(), int(QDialog::Accepted));
            QCOMPARE(catcher.opened, QStringList {});
            QVERIFY(Prompts::takeShown().isEmpty());

            // Showing the window again starts a new check, and finished.wait waits for that second
            // checkFinished.
            window.show();
            QVERIFY(finished.wait(30000));
            QTest::mouseClick(window.findChild<QPushButton *>("visitWebsiteButton"), Qt::LeftButton);
            const QList<Prompts::Shown> shown = Prompts::takeShown();
            if (browser) {
                QCOMPARE(catcher.opened, QStringList { "https://notes.test/" });
                QCOMPARE(shown.size(), 0);
            } else {
                QCOMPARE(shown.size(), 1);
                QCOMPARE(shown[0].text, QString("No web browser could be opened for https://notes.test/."));
            }
        }
        // Unset in both rows while catcher still lives, so no later open reaches a destroyed
        // object.
        QDesktopServices::unsetUrlHandler("https");
    }

    // An update address that is not https is not used, and that is told
    // once on the error stream.
    void plainHttpUpdateAddressIsTold()
    {
        // Must be armed before the fixture is built, since the warning is printed while the
        // settings load.
        QTest::ignoreMessage(QtWarningMsg,
            "Quillmere: the UpdateURL setting \"http://notes.test/v.txt\" is not an https address; "
            "https://quillmere.example.org/version.txt is used instead.");
        WindowFixture f({ "A" }, {}, { "[Settings]", "UpdateURL=http://notes.test/v.txt" });
        // Any further UpdateURL warning from here on, such as during the save, fails the test;
        // this is how "once" is checked.
        QTest::failOnWarning(QRegularExpression("UpdateURL"));
        f.w->saveCurrentNote();
    }

    // The Introduction shows after the first start only; the tray waits
    // until it is closed.
    void introductionAfterTheFirstStart_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first start") << QStringList {} << true;
        // A stored FirstLaunch_100 of 0 under WindowsProps marks an earlier start.
        QTest::newRow("a later start") << QStringList { "[WindowsProps]", "FirstLaunch_100=0" } << false;
    }
    void introductionAfterTheFirstStart()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, shown);
        WindowFixture f({}, {}, settings);
        // Runs the step after start at once; this is where the Introduction is shown or not.
        f.w->postStartStep();
        QCOMPARE(f.w->introWindow()->isVisible(), shown);
        // The tray is disabled exactly while the Introduction shows, and closing the Introduction
        // enables it.
        QCOMPARE(f.w->trayEnabled(), !shown);
        // Cleared in both rows, so once the step has run, the start counts as no longer the first.
        QVERIFY(!inside(f.w).m_firstLaunch);
        f.w->introWindow()->reject();
        QVERIFY(f.w->trayEnabled());
        // saveAtClose writes the flag as 0, so the next start is a later start.
        f.w->saveAtClose();
        QVERIFY(IniFile(f.dir.filePath("Settings.ini")).readString("WindowsProps", "FirstLaunch_100") == "0");
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
