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
    setWindowTitle(TranslateText(QStringLiteral("Check for updates")));
    setFixedSize(302, 263);

    auto *header = new DialogHeader(QStyle::SP_BrowserReload, this);
    header->text()->setText(TranslateText(
        QStringLiteral("Quillmere connects to its website, to verify that you are using the latest "
                       "version.")));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *middle = new QWidget(this);
    Label4 = new QLabel(QStringLiteral("___"), middle);
    Label4->setObjectName(QStringLiteral("Installed"));
    Label5 = new QLabel(QStringLiteral("___"), middle);
    Label5->setObjectName(QStringLiteral("Latest"));
    // Version numbers, filled in from the check.
    KeepUntranslated(Label4);
    KeepUntranslated(Label5);
    Memo1 = new QPlainTextEdit(middle);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *grid = new QGridLayout(middle);
    grid->setContentsMargins(12, 6, 12, 0);
    grid->addWidget(new QLabel(TranslateText(QStringLiteral("Installed version:")), middle), 0, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(new QLabel(TranslateText(QStringLiteral("Latest version:")), middle), 1, 0);
    grid->addWidget(Label5, 1, 1);
    grid->addWidget(new QLabel(TranslateText(QStringLiteral("Additional information:")), middle), 2, 0, 1, 2);
    grid->addWidget(Memo1, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    auto *wait = new QLabel(TranslateText(QStringLiteral("Connecting... Please Wait.")), Panel1);
    wait->setAlignment(Qt::AlignCenter);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(wait);
    Panel1->hide();

    Button1 = new QPushButton(TranslateStr(QStringLiteral("Visit Quillmere website")), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter closes the window: a browser is opened only on purpose.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &UpdateCheckWindow::Button1Click);
    Button2 = new QPushButton(TranslateStr(QStringLiteral("OK")), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 6, 12, 10);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(Button2);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    outer->addWidget(line);
    outer->addWidget(middle, 1);
    outer->addLayout(buttons);
    // Laid over the middle of the window while the check runs.
    connect(this, &UpdateCheckWindow::checkFinished, Panel1, &QWidget::hide);
    Panel1->setGeometry(40, 110, 222, 60);
    TranslateForm(this);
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
    static const NetworkModule module = [] {
        NetworkModule m;
        if (QLibrary *lib = loadProgramModule(QStringLiteral("quillmere-net"))) {
            m.get = reinterpret_cast<GetFn>(lib->resolve("quillmereNetGet"));
            m.status = reinterpret_cast<StatusFn>(lib->resolve("quillmereNetStatus"));
            m.abort = reinterpret_cast<AbortFn>(lib->resolve("quillmereNetAbort"));
        }
        if (!m.get || !m.status || !m.abort)
            m = NetworkModule();
        return m;
    }();
    return module;
}

} // namespace

UpdateCheckWindow::~UpdateCheckWindow()
{
    abortCheck();
}

void UpdateCheckWindow::abortCheck()
{
    if (m_reply)
        network().abort(m_reply);
}

bool UpdateCheckWindow::checking() const
{
    return m_reply;
}

QString UpdateCheckWindow::installedText() const
{
    return Label4->text();
}

QString UpdateCheckWindow::latestText() const
{
    return Label5->text();
}

QString UpdateCheckWindow::information() const
{
    return Memo1->toPlainText();
}

void UpdateCheckWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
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
    Memo1->clear();
    Label5->clear();
    Label4->setText(versionReport(InstalledVersion, VersionFile()).installed);
    Panel1->show();
    Panel1->raise();
    Button2->setFocus();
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
    m_reply = reply;
    connect(reply, SIGNAL(finished()), this, SLOT(replyFinished()));
}

void UpdateCheckWindow::replyFinished()
{
    QIODevice *reply = qobject_cast<QIODevice *>(sender());
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    QByteArray body;
    // An error page is no version file, whatever its first line.
    if (network().status(reply) == 200)
        body = reply->read(MaxBytes + 1);
    showAnswer(body);
}

void UpdateCheckWindow::showAnswer(QByteArray body)
{
    if (body.size() > MaxBytes)
        body.clear();
    const VersionReport report = versionReport(InstalledVersion, readVersionFile(body));
    Label5->setText(report.latest);
    Memo1->setPlainText(report.info.join(QLatin1Char('\n')));
    emit checkFinished();
}

void UpdateCheckWindow::Button1Click()
{
    // Without a browser (or a desktop to ask for one) nothing would show.
    if (!openWebLink(m_web.Homepage))
        Prompts::error(this,
            TranslateText(QStringLiteral("No web browser could be opened for %1.")).arg(m_web.Homepage));
}
