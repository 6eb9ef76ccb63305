/*
 * Edits the defaults that new floating notes start with: six flags, four colours, a font and an
 * opacity level, shown on a bordered gradient preview. The colours are chosen one at a time
 * through a list and a colour button. load copies the stored state into the widgets and into the
 * member colours and font. The colour and font dialogs change only those members, then redraw the
 * preview and emit changed, and store writes everything back. The font button's caption is kept
 * apart from the font; commitApplied and revertToApplied save and restore it.
 */
#include "gui/preferences/floating_defaults_page.h"

#include "core/settings/preferences_state.h"
#include "core/settings/setting_ranges.h"
#include "gui/common/colours.h"
#include "gui/common/fonts.h"
#include "gui/common/style_dialogs.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/preferences/preferences_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The order matches m_floatColours: 0 and 1 are the gradient's two colours, 2 the title
// background, 3 the border.
const char *const FloatColourEntries[]
    = { "Background Color 1", "Background Color 2", "Title Background Color", "Border Color" };
// The list index is the stored FloatLevel: index 0 is 100%, index 8 is 20%.
const char *const OpacityEntries[] = { "100%", "90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%" };

} // namespace

FloatingDefaultsPage::FloatingDefaultsPage(QWidget *parent)
    : PreferencesPage(parent)
{
    setObjectName(QStringLiteral("floatingDefaultsPage"));
    auto *group = named(new QGroupBox(translatedCaption(" Default Settings: ")), "floatDefaultsGroup");
    m_floatOnTopCheck = checkBox("floatOnTopCheck", "Always on Top");
    m_floatAutoHeightCheck = checkBox("floatAutoHeightCheck", "Auto Height");
    m_floatHideFromAltTabCheck = checkBox("floatHideFromAltTabCheck", "Hide from Alt-Tab list");
    m_floatShowTitleCheck = checkBox("floatShowTitleCheck", "Show Title");
    m_floatLockPositionCheck = checkBox("floatLockPositionCheck", "Lock Position");
    m_floatLinkHighlightingCheck = checkBox("floatLinkHighlightingCheck", "Url-highlighting");
    auto *g = new QGridLayout(group);
    g->addWidget(m_floatOnTopCheck, 0, 0);
    g->addWidget(m_floatAutoHeightCheck, 0, 1);
    g->addWidget(m_floatHideFromAltTabCheck, 1, 0);
    g->addWidget(m_floatShowTitleCheck, 1, 1);
    g->addWidget(m_floatLockPositionCheck, 2, 0);
    g->addWidget(m_floatLinkHighlightingCheck, 2, 1);
    m_floatColourList = named(new QComboBox, "floatColourList");
    for (const char *e : FloatColourEntries)
        m_floatColourList->addItem(translatedCaption(e));
    m_floatColourButton = named(new QPushButton, "floatColourButton");
    m_floatColourButton->setFixedWidth(60);
    // Shown after every start whatever font is stored, until one is chosen;
    // a long name is shortened to the button's room, whole in its tip.
    m_floatFontButton = named(new QPushButton, "floatFontButton");
    // An ignored width keeps a long caption from widening the page; the event filter re-elides the
    // caption each time the button is resized.
    m_floatFontButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_floatFontButton->installEventFilter(this);
    showFontCaption();
    m_floatPreviewBorder = named(new QWidget, "floatPreviewBorder");
    // The gradient sits 1 px inside this 150 x 52 widget at 148 x 50, so the border colour shows
    // as a one-pixel frame.
    m_floatPreviewBorder->setFixedSize(150, 52);
    m_floatPreviewGradient = named(new GradientPanel(m_floatPreviewBorder), "floatPreviewGradient");
    m_floatPreviewGradient->setHorizontal(false);
    m_floatPreviewGradient->setGeometry(1, 1, 148, 50);
    m_floatPreviewTitle
        = named(new QLabel(QStringLiteral(" ") + translatedCaption("Title"), m_floatPreviewGradient),
            "floatPreviewTitle");
    m_floatPreviewTitle->setAutoFillBackground(true);
    m_floatPreviewText
        = named(new QLabel(QStringLiteral(" ") + translatedCaption("Example text"), m_floatPreviewGradient),
            "floatPreviewText");
    m_floatOpacityList = named(new QComboBox, "floatOpacityList");
    for (const char *e : OpacityEntries)
        m_floatOpacityList->addItem(translatedCaption(e));
    auto *colours = new QHBoxLayout;
    colours->addWidget(m_floatColourList, 1);
    colours->addWidget(m_floatColourButton);
    auto *opacity = new QHBoxLayout;
    opacity->addWidget(named(new QLabel(translatedCaption("Opacity:")), "floatOpacityLabel"));
    opacity->addWidget(m_floatOpacityList, 1);
    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(colours);
    auto *look = new QHBoxLayout;
    look->addWidget(m_floatPreviewBorder);
    auto *side = new QVBoxLayout;
    side->addWidget(m_floatFontButton);
    side->addLayout(opacity);
    look->addLayout(side, 1);
    v->addLayout(look);
    v->addStretch(1);

    watchClicks();
    // activated fires only on a user's choice, so the setCurrentIndex in load does not count as a
    // change.
    connect(m_floatOpacityList, &QComboBox::activated, this, &FloatingDefaultsPage::changed);
    // Picking a list entry only shows that colour on the button; nothing is edited yet.
    connect(m_floatColourList, &QComboBox::activated, this, &FloatingDefaultsPage::showFloatColour);
    connect(m_floatColourButton, &QPushButton::clicked, this, &FloatingDefaultsPage::chooseFloatColour);
    connect(m_floatFontButton, &QPushButton::clicked, this, &FloatingDefaultsPage::chooseFloatFont);
}

void FloatingDefaultsPage::load(const PreferencesState &p)
{
    const FloatDefaults &f = p.Float;
    m_floatOnTopCheck->setChecked(f.AlwaysOnTop);
    m_floatAutoHeightCheck->setChecked(f.AutoHeight);
    m_floatHideFromAltTabCheck->setChecked(f.HideFromAltTab);
    m_floatShowTitleCheck->setChecked(f.ShowTitle);
    m_floatLockPositionCheck->setChecked(f.LockPosition);
    m_floatLinkHighlightingCheck->setChecked(f.Url);
    m_floatColours[0] = f.BackColor1;
    m_floatColours[1] = f.BackColor2;
    m_floatColours[2] = f.TitleColor;
    m_floatColours[3] = f.BorderColor;
    m_floatFont = toQFont({ f.FColor, f.FName, f.FSize, FontStyle::fromBits(p.Float.FStyle) }, QFont());
    // QFont holds no colour, so the font colour is kept in its own member beside it.
    m_floatFontColour = f.FColor;
    m_floatOpacityList->setCurrentIndex(p.FloatLevel);
    showFloatPreview();
    showFloatColour();
}

void FloatingDefaultsPage::store(PreferencesState &p) const
{
    FloatDefaults &f = p.Float;
    f.AlwaysOnTop = m_floatOnTopCheck->isChecked();
    f.AutoHeight = m_floatAutoHeightCheck->isChecked();
    f.HideFromAltTab = m_floatHideFromAltTabCheck->isChecked();
    f.ShowTitle = m_floatShowTitleCheck->isChecked();
    f.LockPosition = m_floatLockPositionCheck->isChecked();
    f.Url = m_floatLinkHighlightingCheck->isChecked();
    f.BackColor1 = m_floatColours[0];
    f.BackColor2 = m_floatColours[1];
    f.TitleColor = m_floatColours[2];
    f.BorderColor = m_floatColours[3];
    const FontSetting font = fromQFont(m_floatFont, m_floatFontColour);
    f.FName = font.name;
    f.FSize = clampFontSize(font.size);
    // Only the RGB bytes are stored: 0xFF336699 becomes 0x00336699.
    f.FColor = m_floatFontColour & 0x00FFFFFFu;
    p.Float.FStyle = font.style.bits();
    // Greyed out without a compositor: written back as it was stored.
    if (m_opacityCapable) {
        // currentIndex is -1 when no entry is current; std::max turns that into level 0.
        p.FloatLevel = std::max(0, m_floatOpacityList->currentIndex());
        // Alpha is derived from the level written just above, so the two match.
        f.Alpha = floatAlphaForLevel(p.FloatLevel);
    }
}

void FloatingDefaultsPage::setOpacityCapable(bool capable)
{
    // store reads this flag to decide whether the opacity is written at all.
    m_opacityCapable = capable;
    m_floatOpacityList->setEnabled(capable);
}

void FloatingDefaultsPage::showFirstColour()
{
    // setCurrentIndex does not fire activated, so the button is refreshed by hand.
    m_floatColourList->setCurrentIndex(0);
    showFloatColour();
}

void FloatingDefaultsPage::commitApplied()
{
    m_appliedFontCaption = m_fontCaption;
}

void FloatingDefaultsPage::revertToApplied()
{
    // Only the caption is restored here; the colour and font members are not touched.
    m_fontCaption = m_appliedFontCaption;
    showFontCaption();
}

void FloatingDefaultsPage::showFloatColour()
{
    // The index is clamped so that -1, with no entry current, reads colour 0.
    const int i = std::clamp(m_floatColourList->currentIndex(), 0, 3);
    m_floatColourButton->setStyleSheet(
        QStringLiteral("background-color: %1").arg(toQColor(m_floatColours[i]).name()));
    m_floatColourButton->setToolTip(colourToText(m_floatColours[i]));
}

void FloatingDefaultsPage::chooseFloatColour()
{
    const int i = std::clamp(m_floatColourList->currentIndex(), 0, 3);
    // The dialog opens on the current colour. An empty result, on cancel, leaves everything as it
    // was and emits nothing.
    const std::optional<QColor> c = StyleDialogs::chooseColour(window(), toQColor(m_floatColours[i]));
    if (!c)
        return;
    m_floatColours[i] = fromQColor(*c);
    showFloatColour();
    showFloatPreview();
    emit changed();
}

void FloatingDefaultsPage::chooseFloatFont()
{
    const std::optional<QFont> f = StyleDialogs::chooseFont(window(), m_floatFont);
    if (!f)
        return;
    m_floatFont = *f;
    // The caption is rebuilt from the chosen font; for example, Arial at 10 points gives "Arial,
    // 10pt".
    m_fontCaption = QStringLiteral("%1, %2pt").arg(f->family()).arg(f->pointSize());
    showFontCaption();
    showFloatPreview();
    emit changed();
}

void FloatingDefaultsPage::showFontCaption()
{
    // The room for text is the width less the button margin and frame on both sides. With a margin
    // of 6 and a frame of 2, a 120 px button leaves 104 px.
    const int margins = 2
        * (m_floatFontButton->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_floatFontButton)
            + m_floatFontButton->style()->pixelMetric(
                QStyle::PM_DefaultFrameWidth, nullptr, m_floatFontButton));
    const QString shown = m_floatFontButton->fontMetrics().elidedText(
        m_fontCaption, Qt::ElideRight, m_floatFontButton->width() - margins);
    m_floatFontButton->setText(shown);
    // The tip holds the whole caption only when the shown text was shortened; otherwise it is
    // empty.
    m_floatFontButton->setToolTip(shown == m_fontCaption ? QString() : m_fontCaption);
}

bool FloatingDefaultsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Elision depends on the width, which the ignored policy lets change with the layout.
    if (watched == m_floatFontButton && event->type() == QEvent::Resize)
        showFontCaption();
    // The base filter still sees every event, so nothing is swallowed here.
    return PreferencesPage::eventFilter(watched, event);
}

void FloatingDefaultsPage::showFloatPreview()
{
    QPalette border = m_floatPreviewBorder->palette();
    // The border widget's own background is seen only through the 1 px gap around the gradient.
    border.setColor(QPalette::Window, toQColor(m_floatColours[3]));
    m_floatPreviewBorder->setPalette(border);
    m_floatPreviewBorder->setAutoFillBackground(true);
    // The gradient runs vertically from colour 0 to colour 1; the plain colour is set to colour 0
    // as well.
    m_floatPreviewGradient->setColor1(toQColor(m_floatColours[0]));
    m_floatPreviewGradient->setPlainColor(toQColor(m_floatColours[0]));
    m_floatPreviewGradient->setColor2(toQColor(m_floatColours[1]));
    QPalette title = m_floatPreviewTitle->palette();
    title.setColor(QPalette::Window, toQColor(m_floatColours[2]));
    // The title text and the body text both use the font colour.
    title.setColor(QPalette::WindowText, toQColor(m_floatFontColour));
    m_floatPreviewTitle->setPalette(title);
    QFont bold = legibleFont(m_floatFont);
    bold.setBold(true);
    m_floatPreviewTitle->setFont(bold);
    // The title height follows the point size, at least 6, plus 10: 8 pt gives 18 px and 4 pt
    // gives 16 px.
    const int titleHeight = std::max(m_floatFont.pointSize(), 6) + 10;
    m_floatPreviewTitle->setGeometry(0, 0, m_floatPreviewGradient->width(), titleHeight);
    m_floatPreviewText->setFont(legibleFont(m_floatFont));
    QPalette text = m_floatPreviewText->palette();
    text.setColor(QPalette::WindowText, toQColor(m_floatFontColour));
    m_floatPreviewText->setPalette(text);
    // The text fills the rest of the gradient: with an 18 px title, 50 - 18 = 32 px.
    m_floatPreviewText->setGeometry(
        0, titleHeight, m_floatPreviewGradient->width(), m_floatPreviewGradient->height() - titleHeight);
}
