#include "gui/about/about_window.h"

#include "gui/about/about_parts.h"
#include "gui/about/update_check_window.h"
#include "gui/common/dialog_header.h"
#include "gui/common/translate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutWindow::AboutWindow(const WebAddresses &web, const QString &aboutCaption, QWidget *parent)
    : QDialog(parent)
    , m_web(web)
{
    setObjectName(QStringLiteral("AboutWindow"));
    // The end-to-end harness finds the window by this role.
    setWindowRole(QStringLiteral("about"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(TranslateText(aboutCaption).chopped(3));
    setFixedSize(300, 265);

    Image1 = new QLabel(this);
    Image1->setPixmap(aboutBanner(QSize(300, 87), QStringLiteral("Quillmere")));
    Image1->setFixedSize(300, 87);
    auto *label1 = new QLabel(TranslateText(QStringLiteral("Please visit our homepage at:")), this);
    Label2 = new WebLinkLabel(web.Homepage, web.Homepage, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto *label3
        = new QLabel(TranslateText(QStringLiteral("For any questions or ideas, contact us at:")), this);
    Label4 = new WebLinkLabel(web.Mail, QStringLiteral("mailto:") + web.Mail, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = new QLabel(TranslateText(QStringLiteral("Translator:")), this);
    // The translator of the language in use names themself; English is the
    // program's own language, credited to its developers.
    Label6 = new QLabel(TranslatorName(), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    for (QWidget *own :
        { static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label6) })
        KeepUntranslated(own);

    Button2 = new QPushButton(TranslateStr(QStringLiteral("Check for updates")), this);
    Button2->setObjectName(QStringLiteral("CheckForUpdates"));
    connect(Button2, &QPushButton::clicked, this, &AboutWindow::CheckForUpdatesClick);
    Button1 = new QPushButton(TranslateStr(QStringLiteral("OK")), this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *legal = new QLabel(
        TranslateStr(QStringLiteral("Quillmere is provided as it is, without any warranty. Keep copies of "
                                    "notes that matter to you; the authors are not liable for any loss.")),
        this);
    legal->setWordWrap(true);
    QFont small = legal->font();
    small.setPixelSize(9);
    legal->setFont(small);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 6);
    body->setSpacing(2);
    body->addWidget(label1);
    body->addWidget(Label2);
    body->addSpacing(4);
    body->addWidget(label3);
    body->addWidget(Label4);
    body->addSpacing(4);
    auto *translator = new QHBoxLayout;
    translator->addWidget(Label5);
    translator->addWidget(Label6, 1);
    body->addLayout(translator);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    body->addLayout(buttons);
    body->addWidget(line);
    body->addWidget(legal);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Image1);
    outer->addLayout(body, 1);
    TranslateForm(this);
}

AboutWindow::~AboutWindow() = default;

UpdateCheckWindow *AboutWindow::updateWindow()
{
    if (!m_update)
        m_update = std::make_unique<UpdateCheckWindow>(m_web, this);
    return m_update.get();
}

void AboutWindow::CheckForUpdatesClick()
{
    // Over this modal window: the tray stays off until both are closed.
    updateWindow()->exec();
}
