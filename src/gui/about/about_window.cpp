/*
 * Builds the fixed-size About dialog: a banner above a column with the two link labels, the
 * translator line, the update and OK buttons and the small print. The update window is created
 * only on the first click of its button and is then kept as a child, so each later click shows the
 * same window modally.
 */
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
    // The caption is translated first and then loses its last three characters, so "About X..."
    // gives the title "About X".
    setWindowTitle(translateText(aboutCaption).chopped(3));
    setFixedSize(300, 265);

    m_banner = new QLabel(this);
    m_banner->setPixmap(aboutBanner(QSize(300, 87), QStringLiteral("Quillmere")));
    m_banner->setFixedSize(300, 87);
    auto *label1 = new QLabel(translateText(QStringLiteral("Please visit our homepage at:")), this);
    m_homepageLink = new WebLinkLabel(web.Homepage, web.Homepage, this);
    m_homepageLink->setObjectName(QStringLiteral("homepageLink"));
    auto *label3
        = new QLabel(translateText(QStringLiteral("For any questions or ideas, contact us at:")), this);
    // The label shows the bare address, while the target carries the mailto: scheme, so the link
    // opens as a mail address.
    m_mailLink = new WebLinkLabel(web.Mail, QStringLiteral("mailto:") + web.Mail, this);
    m_mailLink->setObjectName(QStringLiteral("mailLink"));
    m_translatorCaption = new QLabel(translateText(QStringLiteral("Translator:")), this);
    // The translator of the language in use names themself; English is the
    // program's own language, credited to its developers.
    m_translatorCredit = new QLabel(translatorName(), this);
    m_translatorCredit->setObjectName(QStringLiteral("translatorCredit"));
    // Plain text, so a name that holds markup characters is shown as written.
    m_translatorCredit->setTextFormat(Qt::PlainText);
    // These three are marked before translateWindow runs last over the whole window.
    for (QWidget *own : { static_cast<QWidget *>(m_homepageLink), static_cast<QWidget *>(m_mailLink),
             static_cast<QWidget *>(m_translatorCredit) })
        keepUntranslated(own);

    m_checkForUpdatesButton = new QPushButton(translateCaption(QStringLiteral("Check for updates")), this);
    m_checkForUpdatesButton->setObjectName(QStringLiteral("checkForUpdatesButton"));
    connect(m_checkForUpdatesButton, &QPushButton::clicked, this, &AboutWindow::checkForUpdates);
    m_okButton = new QPushButton(translateCaption(QStringLiteral("OK")), this);
    // Default, so Enter accepts the dialog.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *legal = new QLabel(translateCaption(QStringLiteral(
                                 "Quillmere is provided as it is, without any warranty. Keep copies of "
                                 "notes that matter to you; the authors are not liable for any loss.")),
        this);
    legal->setWordWrap(true);
    QFont small = legal->font();
    // Small print in 9-pixel type; word wrap lets it run over several lines.
    small.setPixelSize(9);
    legal->setFont(small);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 6);
    body->setSpacing(2);
    body->addWidget(label1);
    body->addWidget(m_homepageLink);
    body->addSpacing(4);
    body->addWidget(label3);
    body->addWidget(m_mailLink);
    body->addSpacing(4);
    auto *translator = new QHBoxLayout;
    translator->addWidget(m_translatorCaption);
    // Stretch 1 lets the credit take the width left over after the caption.
    translator->addWidget(m_translatorCredit, 1);
    body->addLayout(translator);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_checkForUpdatesButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    body->addLayout(buttons);
    body->addWidget(line);
    body->addWidget(legal);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_banner);
    // The banner has a fixed 87 of the 265 pixels; the body, with stretch 1, gets the remaining
    // 178.
    outer->addLayout(body, 1);
    translateWindow(this);
}

AboutWindow::~AboutWindow() = default;

UpdateCheckWindow *AboutWindow::updateWindow()
{
    // Made once and then kept, so later clicks reopen the same window with its state.
    if (!m_update)
        m_update = std::make_unique<UpdateCheckWindow>(m_web, this);
    return m_update.get();
}

void AboutWindow::checkForUpdates()
{
    // Over this modal window: the tray stays off until both are closed.
    updateWindow()->exec();
}
