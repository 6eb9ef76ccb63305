/*
 * Runs the "Check for updates" dialog: it builds the window, starts a download each time the
 * window is shown, and fills the version fields from the answer. The download functions come from
 * a separate module that is loaded on first use and resolved once into a static table; if any of
 * its symbols is missing, every check ends as though the website could not be reached. m_reply
 * holds the running download: startCheck sets it, replyFinished clears it, and hiding or
 * destroying the window aborts it. Every check ends in showAnswer, which emits checkFinished, and
 * that signal hides the wait panel.
 */
#include "gui/about/update_check_window.h"

#include "gui/about/about_parts.h"
#include "gui/common/dialog_header.h"
#include "gui/common/program_module.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

UpdateCheckWindow::UpdateCheckWindow(const WebAddresses &web, QWidget *parent)
    : QDialog(parent)
    , m_web(web)
{
    setObjectName(QStringLiteral("UpdateCheckWindow"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(translateText(QStringLiteral("Check for updates")));
    setFixedSize(302, 263);

    auto *header = new DialogHeader(QStyle::SP_BrowserReload, this);
    header->text()->setText(translateText(
        QStringLiteral("Quillmere connects to its website, to verify that you are using the latest "
                       "version.")));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *middle = new QWidget(this);
    m_installedVersion = new QLabel(QStringLiteral("___"), middle);
    m_installedVersion->setObjectName(QStringLiteral("installedVersion"));
    m_latestVersion = new QLabel(QStringLiteral("___"), middle);
    m_latestVersion->setObjectName(QStringLiteral("latestVersion"));
    // Version numbers, filled in from the check.
    keepUntranslated(m_installedVersion);
    keepUntranslated(m_latestVersion);
    m_information = new QPlainTextEdit(middle);
    m_information->setObjectName(QStringLiteral("information"));
    m_information->setReadOnly(true);
    m_information->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *grid = new QGridLayout(middle);
    grid->setContentsMargins(12, 6, 12, 0);
    grid->addWidget(new QLabel(translateText(QStringLiteral("Installed version:")), middle), 0, 0);
    grid->addWidget(m_installedVersion, 0, 1);
    grid->addWidget(new QLabel(translateText(QStringLiteral("Latest version:")), middle), 1, 0);
    grid->addWidget(m_latestVersion, 1, 1);
    grid->addWidget(new QLabel(translateText(QStringLiteral("Additional information:")), middle), 2, 0, 1, 2);
    grid->addWidget(m_information, 3, 0, 1, 2);
    // The value column takes all the spare width, so long version strings are not cut.
    grid->setColumnStretch(1, 1);

    m_waitPanel = new QFrame(this);
    m_waitPanel->setObjectName(QStringLiteral("waitPanel"));
    m_waitPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_waitPanel->setLineWidth(2);
    m_waitPanel->setAutoFillBackground(true);
    auto *wait = new QLabel(translateText(QStringLiteral("Connecting... Please Wait.")), m_waitPanel);
    wait->setAlignment(Qt::AlignCenter);
    auto *panelLayout = new QVBoxLayout(m_waitPanel);
    panelLayout->addWidget(wait);
    // Stays hidden until startCheck shows it.
    m_waitPanel->hide();

    m_visitWebsiteButton = new QPushButton(translateCaption(QStringLiteral("Visit Quillmere website")), this);
    m_visitWebsiteButton->setObjectName(QStringLiteral("visitWebsiteButton"));
    // Enter closes the window: a browser is opened only on purpose.
    m_visitWebsiteButton->setAutoDefault(false);
    connect(m_visitWebsiteButton, &QPushButton::clicked, this, &UpdateCheckWindow::visitWebsite);
    m_okButton = new QPushButton(translateCaption(QStringLiteral("OK")), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 6, 12, 10);
    buttons->addWidget(m_visitWebsiteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    outer->addWidget(line);
    outer->addWidget(middle, 1);
    outer->addLayout(buttons);
    // Laid over the middle of the window while the check runs.
    connect(this, &UpdateCheckWindow::checkFinished, m_waitPanel, &QWidget::hide);
    // The wait panel is in no layout, so it floats at a fixed place. With the window's fixed width
    // of 302, 40 + 222 + 40 centres it horizontally.
    m_waitPanel->setGeometry(40, 110, 222, 60);
    translateWindow(this);
}

namespace {

using GetFn = QIODevice *(*)(const QUrl &, const QByteArray &, int, qint64, QObject *);
using StatusFn = int (*)(QIODevice *);
using AbortFn = void (*)(QIODevice *);

struct NetworkModule
{
    GetFn get = nullptr;
    StatusFn status = nullptr;
    AbortFn abort = nullptr;
};

// Loaded by the first check. Without it, the website cannot be reached.
const NetworkModule &network()
{
    // A static local is initialised only once, so the library is loaded at most once per run. A
    // failed load is not retried either; later calls return the same empty table.
    static const NetworkModule module = [] {
        NetworkModule m;
        if (QLibrary *lib = loadProgramModule(QStringLiteral("quillmere-net"))) {
            m.get = reinterpret_cast<GetFn>(lib->resolve("quillmereNetGet"));
            m.status = reinterpret_cast<StatusFn>(lib->resolve("quillmereNetStatus"));
            m.abort = reinterpret_cast<AbortFn>(lib->resolve("quillmereNetAbort"));
        }
        // All three functions or none. Callers then need to test only get.
        if (!m.get || !m.status || !m.abort)
            m = NetworkModule();
        return m;
    }();
    return module;
}

} // namespace

UpdateCheckWindow::~UpdateCheckWindow()
{
    // A download still running is ended before the window goes.
    abortCheck();
}

void UpdateCheckWindow::abortCheck()
{
    // m_reply is a QPointer, so it is null once the reply object has been deleted. Aborting makes
    // the reply emit finished(), which reaches replyFinished.
    if (m_reply)
        network().abort(m_reply);
}

bool UpdateCheckWindow::checking() const
{
    // True only while a download is set and its object still exists.
    return m_reply;
}

QString UpdateCheckWindow::installedText() const
{
    return m_installedVersion->text();
}

QString UpdateCheckWindow::latestText() const
{
    return m_latestVersion->text();
}

QString UpdateCheckWindow::information() const
{
    return m_information->toPlainText();
}

void UpdateCheckWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each show starts a fresh check. startCheck ignores a show while one is already running.
    startCheck();
}

void UpdateCheckWindow::hideEvent(QHideEvent *e)
{
    abortCheck();
    QDialog::hideEvent(e);
}

void UpdateCheckWindow::startCheck()
{
    if (checking())
        return;
    m_information->clear();
    m_latestVersion->clear();
    // Only the installed field of this report is used. The latest version is filled in later by
    // showAnswer.
    m_installedVersion->setText(versionReport(InstalledVersion, VersionFile()).installed);
    m_waitPanel->show();
    m_waitPanel->raise();
    // Focus on OK, so Enter closes the window rather than opening a browser.
    m_okButton->setFocus();
    const NetworkModule &net = network();
    if (!net.get) {
        // Told like a website that cannot be reached, once the window is up.
        QMetaObject::invokeMethod(
            this, [this] { showAnswer(QByteArray()); }, Qt::QueuedConnection);
        return;
    }
    // Never from a cache: the file is read fresh each time.
    QIODevice *reply = net.get(
        QUrl(m_web.Update), QByteArrayLiteral("Quillmere update check"), TimeLimitMs, MaxBytes, this);
    // Set before the connect, so checking() is already true while the reply runs.
    m_reply = reply;
    connect(reply, SIGNAL(finished()), this, SLOT(replyFinished()));
}

void UpdateCheckWindow::replyFinished()
{
    QIODevice *reply = qobject_cast<QIODevice *>(sender());
    if (!reply)
        return;
    // Cleared before showAnswer emits checkFinished, so checking() is false then and the next show
    // can start a new check.
    m_reply = nullptr;
    // deleteLater rather than delete, because this slot runs inside the reply's own finished()
    // emission.
    reply->deleteLater();
    QByteArray body;
    // An error page is no version file, whatever its first line.
    if (network().status(reply) == 200)
        body = reply->read(MaxBytes + 1);
    showAnswer(body);
}

void UpdateCheckWindow::showAnswer(QByteArray body)
{
    // An oversized body is treated like no answer at all.
    if (body.size() > MaxBytes)
        body.clear();
    const VersionReport report = versionReport(InstalledVersion, readVersionFile(body));
    m_latestVersion->setText(report.latest);
    m_information->setPlainText(report.info.join(QLatin1Char('\n')));
    // Hides the wait panel through the constructor's connection.
    emit checkFinished();
}

void UpdateCheckWindow::visitWebsite()
{
    // Without a browser (or a desktop to ask for one) nothing would show.
    if (!openWebLink(m_web.Homepage))
        Prompts::error(this,
            translateText(QStringLiteral("No web browser could be opened for %1.")).arg(m_web.Homepage));
}
