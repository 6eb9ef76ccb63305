/*
 * Builds the fixed-size Introduction dialog from four stacked parts: the drawn banner, a one-pixel
 * gradient rule, a gradient panel holding the welcome text, and a coloured bottom bar. Its strings
 * are literals with no translation calls. Only the Close label is connected, and it accepts the
 * dialog; the Previous and Next labels are plain QLabels, which emit no clicks.
 */
#include "gui/about/introduction_window.h"

#include "gui/about/about_parts.h"
#include "gui/common/dialog_header.h"
#include "gui/controls/gradient_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The bar's colour, also used for the welcome text; it is the same as the left end of the banner's
// gradient.
const QColor kBar(0x6B, 0x76, 0x8A);
const QColor kDim(0x82, 0x8C, 0x9D);
const QColor kLight(0xF1, 0xF1, 0xF1);

} // namespace

IntroductionWindow::IntroductionWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IntroductionWindow"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(QStringLiteral("Quillmere Introduction"));
    setFixedSize(410, 387);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A white window, so any gap left by the layouts shows white.
    setAutoFillBackground(true);

    auto *banner = new QLabel(this);
    banner->setPixmap(aboutBanner(QSize(410, 85), QStringLiteral("Quillmere")));
    banner->setFixedSize(410, 85);

    auto *line = new GradientPanel(this);
    line->setHorizontal(true);
    line->setColor1(kLight);
    line->setColor2(QColor(0x9A, 0xA4, 0xB1));
    // A one-pixel rule between the banner and the text panel.
    line->setFixedHeight(1);

    auto *main = new GradientPanel(this);
    main->setHorizontal(false);
    main->setColor1(kLight);
    main->setColor2(Qt::white);
    main->setColor3(Qt::white);
    main->setPercent(50);
    // The gradient stops halfway; below it is the panel's own colour.
    main->setPlainColor(Qt::white);
    main->setObjectName(QStringLiteral("Main"));
    auto *text = new QLabel(main);
    text->setObjectName(QStringLiteral("welcomeText"));
    // Rich text is set explicitly so that <b> and <br> are rendered as markup.
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette textPal = text->palette();
    textPal.setColor(QPalette::WindowText, kBar);
    text->setPalette(textPal);
    text->setText(QStringLiteral(
        "<b>Welcome to Quillmere!</b><br><br>The final version of the program, hopefully the next release, "
        "will have a short introduction, a quick guide, which will be located in this dialog.<br><br>The "
        "introduction can be accessed at any time by right-clicking the Quillmere icon in the system tray, "
        "and selecting 'Introduction' from the menu."));
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(16, 16, 16, 16);
    mainLayout->addWidget(text);
    // The stretch keeps the text at the top of the panel whatever its height.
    mainLayout->addStretch(1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("BottomBar"));
    bar->setFixedHeight(27);
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, kBar);
    bar->setPalette(barPal);
    // Shared styling for the bar's labels: bold, in the given colour.
    const auto barLabel = [](QLabel *l, const QColor &colour) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    };
    m_closeLink = new HoverLabel(QStringLiteral("Close"), bar);
    m_closeLink->setObjectName(QStringLiteral("closeLink"));
    m_closeLink->setCursor(Qt::PointingHandCursor);
    barLabel(m_closeLink, Qt::white);
    connect(m_closeLink, &HoverLabel::clicked, this, &QDialog::accept);
    m_previousLabel = new QLabel(QStringLiteral("<< Previous"), bar);
    // Plain text, so the angle brackets of "<< Previous" are shown as written and never read as
    // markup.
    m_previousLabel->setTextFormat(Qt::PlainText);
    barLabel(m_previousLabel, kDim);
    m_nextLabel = new QLabel(QStringLiteral("Next >>"), bar);
    m_nextLabel->setTextFormat(Qt::PlainText);
    barLabel(m_nextLabel, kDim);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 0, 10, 0);
    barLayout->addWidget(m_closeLink);
    barLayout->addStretch(1);
    barLayout->addWidget(m_previousLabel);
    barLayout->addSpacing(10);
    barLayout->addWidget(m_nextLabel);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(banner);
    outer->addWidget(line);
    // Only the panel stretches: 387 - 85 - 1 - 27 leaves it 274 pixels.
    outer->addWidget(main, 1);
    outer->addWidget(bar);
}
