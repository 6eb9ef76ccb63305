/*
 * Edits one SchemeLook, the colours and fonts of the notes window, and mirrors it in a preview
 * built from child widgets of a fixed frame. The scheme list either loads a built-in look or, on
 * the custom entry, enables the element list, whose current entry picks which field of the look
 * the colour and font buttons edit. Every path that changes the look ends in updatePreview, which
 * recolours the preview and lays it out again. User actions also emit changed, while showLook and
 * chooseScheme set the page without it. Until a scheme is applied the look is Sand's and every
 * element control is greyed.
 */
#include "gui/preferences/scheme_page.h"

#include "gui/common/colours.h"
#include "gui/common/fonts.h"
#include "gui/common/prompts.h"
#include "gui/common/style_dialogs.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/highlight_shape.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Sets the Window role and turns on background filling; without setAutoFillBackground a plain
// child QWidget or QLabel would not paint the colour.
void fill(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Only the WindowText role changes, so the background set by fill stays.
void textColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// Builds the QFont on a default QFont and passes it through legibleFont before the preview draws
// with it.
QFont drawn(const FontSetting &f)
{
    return legibleFont(toQFont(f, QFont()));
}

// The element list's entries; 0 the editor, 1 the border, 2 the frame.
enum Element
{
    EditBox = 0,
    WindowBorder = 1,
    ThinFrame = 2
};

} // namespace

SchemePage::SchemePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("schemePage"));
    auto *group = new QGroupBox(translateCaption(QStringLiteral(" Colors && Fonts: ")), this);
    group->setObjectName(QStringLiteral("coloursGroup"));

    auto *schemeLabel = new QLabel(translateCaption(QStringLiteral("Color Scheme:")), group);
    m_schemeList = new QComboBox(group);
    m_schemeList->setObjectName(QStringLiteral("schemeList"));
    schemeLabel->setBuddy(m_schemeList);
    // The Default caption is translated before schemeListEntries gets it; the list's last entry is
    // passed through translateCaption afterwards.
    QStringList schemes = schemeListEntries(translateCaption(QStringLiteral("Default")));
    schemes.last() = translateCaption(schemes.last());
    m_schemeList->addItems(schemes);

    m_elementList = new QComboBox(group);
    m_elementList->setObjectName(QStringLiteral("elementList"));
    for (const char *e :
        { "EditBox (and Active Tabs)", "Window Border (Unselected Tabs, SidePanel)", "Thin Frame" })
        m_elementList->addItem(translateCaption(QString::fromLatin1(e)));

    m_colour1Button = new QPushButton(translateCaption(QStringLiteral("Color 1")), group);
    m_colour1Button->setObjectName(QStringLiteral("colour1Button"));
    m_colour2Button = new QPushButton(translateCaption(QStringLiteral("Color 2")), group);
    m_colour2Button->setObjectName(QStringLiteral("colour2Button"));
    m_fontButton = new QPushButton(translateCaption(QStringLiteral("Tabs Font")), group);
    m_fontButton->setObjectName(QStringLiteral("fontButton"));
    // Room for either of its captions.
    const int tabsFontWidth = m_fontButton->sizeHint().width();
    // The button then shows Font, the caption for EditBox, which is the element the list starts
    // on; updateElementButtons swaps the two captions later without changing the button's width.
    m_fontButton->setText(translateCaption(QStringLiteral("Font")));
    m_fontButton->setMinimumWidth(std::max(tabsFontWidth, m_fontButton->sizeHint().width()));

    // The preview: a small notes window.
    m_previewFrame = new QFrame(group);
    m_previewFrame->setObjectName(QStringLiteral("previewFrame"));
    // 257 by 110 leaves a one-pixel rim around the 255 by 108 gradient placed at (1, 1), which
    // fill paints in C3 as the thin frame.
    m_previewFrame->setFixedSize(257, 110);

    // Laid out, so that every caption has the room it needs in any language.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_colour1Button);
    buttons->addWidget(m_colour2Button);
    buttons->addWidget(m_fontButton);
    buttons->addStretch(1);
    auto *grid = new QGridLayout(group);
    grid->addWidget(schemeLabel, 0, 0);
    grid->addWidget(m_schemeList, 0, 1);
    // The element list and the button row span both columns; column 1 takes any extra width.
    grid->addWidget(m_elementList, 1, 0, 1, 2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addItem(new QSpacerItem(0, 6), 3, 0);
    grid->addWidget(m_previewFrame, 4, 0, 1, 2, Qt::AlignHCenter);
    grid->setColumnStretch(1, 1);
    auto *page = new QVBoxLayout(this);
    page->addWidget(group);
    page->addStretch(1);
    // The preview's parts are children of the gradient rather than items of a layout, so
    // updatePreview places each one by hand in its parent's coordinates.
    m_previewGradient = new GradientPanel(m_previewFrame);
    m_previewGradient->setObjectName(QStringLiteral("previewGradient"));
    m_previewGradient->setHorizontal(false);
    m_previewGradient->setGeometry(1, 1, 255, 108);
    // The side panel sits inside the gradient and the toggle inside the side panel, so their
    // geometries are relative to those parents.
    m_previewSidePanel = new GradientPanel(m_previewGradient);
    m_previewSidePanel->setObjectName(QStringLiteral("previewSidePanel"));
    m_previewSidePanel->setGeometry(3, 3, 12, 60);
    m_previewToggle = new HighlightShape(m_previewSidePanel);
    m_previewToggle->setObjectName(QStringLiteral("previewToggle"));
    m_previewToggle->setGeometry(2, 4, 8, 8);
    m_previewDivider = new QWidget(m_previewGradient);
    m_previewDivider->setObjectName(QStringLiteral("previewDivider"));
    m_previewEditorFrame = new QWidget(m_previewGradient);
    m_previewEditorFrame->setObjectName(QStringLiteral("previewEditorFrame"));
    m_previewEditor = new QLabel(translateCaption(QStringLiteral("Sample text...")), m_previewEditorFrame);
    m_previewEditor->setObjectName(QStringLiteral("previewEditor"));
    m_previewEditor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_previewTabStrip = new QWidget(m_previewGradient);
    m_previewTabStrip->setObjectName(QStringLiteral("previewTabStrip"));
    m_previewSelectedTab = new QLabel(translateCaption(QStringLiteral("Selected Tab")), m_previewTabStrip);
    m_previewSelectedTab->setObjectName(QStringLiteral("previewSelectedTab"));
    m_previewUnselectedTab = new QLabel(translateCaption(QStringLiteral("Unselected")), m_previewTabStrip);
    m_previewUnselectedTab->setObjectName(QStringLiteral("previewUnselectedTab"));
    for (QLabel *tab : { m_previewSelectedTab, m_previewUnselectedTab })
        tab->setAlignment(Qt::AlignCenter);

    // QComboBox::activated fires only on a choice of the user's, so chooseScheme and showLook,
    // which set the index themselves, change the page without emitting changed.
    connect(m_schemeList, &QComboBox::activated, this, [this] {
        applySchemeChoice();
        emit changed();
    });
    connect(m_elementList, &QComboBox::activated, this, [this] {
        updateElementButtons();
        emit changed();
    });
    connect(m_colour1Button, &QPushButton::clicked, this, &SchemePage::chooseColour1);
    connect(m_colour2Button, &QPushButton::clicked, this, &SchemePage::chooseColour2);
    connect(m_fontButton, &QPushButton::clicked, this, &SchemePage::chooseFont);

    // Sand's look is the starting value, and the element controls stay greyed until the custom
    // scheme is chosen.
    m_look = *schemeLook(SchemeIndex::Sand);
    m_elementList->setEnabled(false);
    m_colour1Button->setEnabled(false);
    m_colour2Button->setEnabled(false);
    m_fontButton->setEnabled(false);
    updatePreview();
}

int SchemePage::schemeIndex() const
{
    return m_schemeList->currentIndex();
}

void SchemePage::chooseScheme(int index)
{
    // schemeChoice maps the given index to the row to show; applySchemeChoice then loads that
    // row's look.
    m_schemeList->setCurrentIndex(schemeChoice(index));
    applySchemeChoice();
}

void SchemePage::showLook(int schemeIndex, const SchemeLook &look)
{
    // chooseScheme first loads the scheme's built-in look; the assignment below must come after
    // it, or the scheme's values would replace the window's.
    chooseScheme(schemeIndex);
    updateElementButtons();
    // The window's look wins over the scheme's values: a custom scheme, or
    // a file edited by hand, shows as it is.
    m_look = look;
    updatePreview();
}

void SchemePage::applySchemeChoice()
{
    // schemeChoice is applied again to the row the user picked, so a row it maps elsewhere moves
    // the list to that entry before any look is taken.
    const int chosen = schemeChoice(m_schemeList->currentIndex());
    if (chosen != m_schemeList->currentIndex())
        m_schemeList->setCurrentIndex(chosen);
    // The custom scheme keeps m_look unchanged and enables the element controls; Colour 2 is left
    // to updateElementButtons, which greys it for EditBox.
    if (chosen == SchemeIndex::Custom) {
        // The custom scheme starts from what the preview holds.
        const QSignalBlocker block(m_elementList);
        m_elementList->setCurrentIndex(EditBox);
        m_elementList->setEnabled(true);
        m_colour1Button->setEnabled(true);
        m_fontButton->setEnabled(true);
        updateElementButtons();
        return;
    }
    m_elementList->setEnabled(false);
    m_colour1Button->setEnabled(false);
    m_colour2Button->setEnabled(false);
    m_fontButton->setEnabled(false);
    // A scheme without a look leaves m_look as it was; the preview is refreshed either way.
    if (const std::optional<SchemeLook> look = schemeLook(chosen))
        m_look = *look;
    updatePreview();
}

void SchemePage::updateElementButtons()
{
    const int element = m_elementList->currentIndex();
    // Only the window border has a second colour, its gradient's C2; the thin frame has neither a
    // second colour nor a font. Both buttons stay grey while the element list is greyed.
    m_colour2Button->setEnabled(m_elementList->isEnabled() && element == WindowBorder);
    m_fontButton->setEnabled(m_elementList->isEnabled() && (element == EditBox || element == WindowBorder));
    m_fontButton->setText(
        translateCaption(element == WindowBorder ? QStringLiteral("Tabs Font") : QStringLiteral("Font")));
}

void SchemePage::chooseColour1()
{
    // A reference into m_look: EditBox edits editorColor, WindowBorder c1, and any other entry,
    // the thin frame, c3. Writing target writes the look.
    ColourValue &target = m_elementList->currentIndex() == EditBox ? m_look.editorColor
        : m_elementList->currentIndex() == WindowBorder            ? m_look.c1
                                                                   : m_look.c3;
    // changed is emitted only when the dialog returns a colour; a cancelled dialog still repaints
    // the preview below.
    if (const std::optional<QColor> c = StyleDialogs::chooseColour(window(), toQColor(target))) {
        target = fromQColor(*c);
        emit changed();
    }
    updatePreview();
}

void SchemePage::chooseColour2()
{
    if (const std::optional<QColor> c = StyleDialogs::chooseColour(window(), toQColor(m_look.c2))) {
        m_look.c2 = fromQColor(*c);
        emit changed();
    }
    updatePreview();
}

void SchemePage::chooseFont()
{
    // The font goes to tabFont for the window border and to editorFont otherwise; the font button
    // is enabled only for EditBox and WindowBorder.
    const bool tabs = m_elementList->currentIndex() == WindowBorder;
    FontSetting &target = tabs ? m_look.tabFont : m_look.editorFont;
    const std::optional<QFont> chosen = StyleDialogs::chooseFont(window(), toQFont(target, QFont()));
    if (!chosen)
        return;
    // The font dialog carries no colour, so the target's colour is kept.
    FontSetting font = fromQFont(*chosen, target.colour);
    // A tab font above MaxTabFontSize shows the error and is then kept at MaxTabFontSize. For
    // instance, a size one above the cap is stored as the cap and still applied.
    if (tabs && font.size > MaxTabFontSize) {
        // The strip has no room for more.
        Prompts::error(window(),
            translateCaption(QStringLiteral("The font size you have selected it to great.")
                + QStringLiteral("\n\r")
                + translateCaption(QStringLiteral("The maximum font size is 16px."))));
        font.size = MaxTabFontSize;
    }
    target = font;
    emit changed();
    updatePreview();
}

void SchemePage::updatePreview()
{
    const QColor c1 = toQColor(m_look.c1);
    const QColor c2 = toQColor(m_look.c2);
    const QColor c3 = toQColor(m_look.c3);
    const QColor editor = toQColor(m_look.editorColor);

    // C3 paints the frame's rim, the editor's frame, the divider and the tab strip behind the
    // tabs.
    fill(m_previewFrame, c3);
    m_previewGradient->setColor1(c1);
    m_previewGradient->setColor2(c2);
    // The plain colour follows the first colour.
    m_previewGradient->setPlainColor(c1);
    // Both of the side panel's colours are C1, so the handle shows no gradient.
    m_previewSidePanel->setColor1(c1);
    m_previewSidePanel->setColor2(c1);
    m_previewSidePanel->setPlainColor(c1);
    m_previewToggle->setPen(c3);
    m_previewToggle->setBrush(c1);
    fill(m_previewEditorFrame, c3);
    fill(m_previewDivider, c3);
    fill(m_previewTabStrip, c3);

    fill(m_previewEditor, editor);
    m_previewEditor->setFont(drawn(m_look.editorFont));
    textColour(m_previewEditor, toQColor(m_look.editorFont.colour));

    const QFont tabFont = drawn(m_look.tabFont);
    // The selected tab takes the editor's colour and font colour, matching the element list's
    // "EditBox (and Active Tabs)" entry; the unselected tab takes C1 and the tab font's colour.
    fill(m_previewSelectedTab, editor);
    m_previewSelectedTab->setFont(tabFont);
    textColour(m_previewSelectedTab, toQColor(m_look.editorFont.colour));
    fill(m_previewUnselectedTab, c1);
    m_previewUnselectedTab->setFont(tabFont);
    textColour(m_previewUnselectedTab, toQColor(m_look.tabFont.colour));

    // Tabs sized from their captions in the tab font.
    const QFontMetrics fm(tabFont);
    const int captionHeight = fm.height();
    // Each tab is its caption's width plus 9 pixels. The unselected tab starts after the selected
    // tab's one-pixel offset and a one-pixel gap, and the strip is both widths plus 3.
    const int selectedWidth = fm.horizontalAdvance(m_previewSelectedTab->text()) + 9;
    const int unselectedWidth = fm.horizontalAdvance(m_previewUnselectedTab->text()) + 9;
    m_previewSelectedTab->setGeometry(1, 0, selectedWidth, captionHeight - 1);
    // The selected tab is one pixel taller than the unselected one.
    m_previewUnselectedTab->setGeometry(selectedWidth + 2, 0, unselectedWidth, captionHeight - 2);
    // The strip sits 2 pixels above the gradient's bottom. With the gradient's 108 pixels and a
    // caption height of 16, stripTop is 108 - 2 - 16 = 90 and editorHeight is max(10, 90 - 3 - 4)
    // = 83. The editor frame is then 233 wide (255 - 22) and 86 high at (18, 3).
    const int stripTop = m_previewGradient->height() - 2 - captionHeight;
    m_previewTabStrip->setGeometry(18, stripTop, selectedWidth + unselectedWidth + 3, captionHeight);

    const int editorTop = 4;
    // The floor of 10 keeps the editor visible when a tall tab font pushes the strip up.
    const int editorHeight = std::max(10, stripTop - 3 - editorTop);
    m_previewEditorFrame->setGeometry(18, editorTop - 1, m_previewGradient->width() - 22, editorHeight + 3);
    m_previewEditor->setGeometry(1, 1, m_previewEditorFrame->width() - 2, editorHeight);
    // The divider at x 16 and the side panel below share the editor frame's top and height, so all
    // three line up whatever the tab font.
    m_previewDivider->setGeometry(16, editorTop - 1, 1, m_previewEditorFrame->height());
    m_previewSidePanel->setGeometry(3, editorTop, 12, editorHeight);
}
