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

void fill(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void textColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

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
    auto *group = new QGroupBox(TranslateStr(QStringLiteral(" Colors && Fonts: ")), this);
    group->setObjectName(QStringLiteral("GroupBox3"));

    auto *schemeLabel = new QLabel(TranslateStr(QStringLiteral("Color Scheme:")), group);
    ComboBox2 = new QComboBox(group);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    schemeLabel->setBuddy(ComboBox2);
    QStringList schemes = schemeListEntries(TranslateStr(QStringLiteral("Default")));
    schemes.last() = TranslateStr(schemes.last());
    ComboBox2->addItems(schemes);

    ComboBox3 = new QComboBox(group);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    for (const char *e :
        { "EditBox (and Active Tabs)", "Window Border (Unselected Tabs, SidePanel)", "Thin Frame" })
        ComboBox3->addItem(TranslateStr(QString::fromLatin1(e)));

    Button4 = new QPushButton(TranslateStr(QStringLiteral("Color 1")), group);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(TranslateStr(QStringLiteral("Color 2")), group);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button10 = new QPushButton(TranslateStr(QStringLiteral("Tabs Font")), group);
    Button10->setObjectName(QStringLiteral("Button10"));
    // Room for either of its captions.
    const int tabsFontWidth = Button10->sizeHint().width();
    Button10->setText(TranslateStr(QStringLiteral("Font")));
    Button10->setMinimumWidth(std::max(tabsFontWidth, Button10->sizeHint().width()));

    // The preview: a small notes window.
    Panel3 = new QFrame(group);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(257, 110);

    // Laid out, so that every caption has the room it needs in any language.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button4);
    buttons->addWidget(Button5);
    buttons->addWidget(Button10);
    buttons->addStretch(1);
    auto *grid = new QGridLayout(group);
    grid->addWidget(schemeLabel, 0, 0);
    grid->addWidget(ComboBox2, 0, 1);
    grid->addWidget(ComboBox3, 1, 0, 1, 2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addItem(new QSpacerItem(0, 6), 3, 0);
    grid->addWidget(Panel3, 4, 0, 1, 2, Qt::AlignHCenter);
    grid->setColumnStretch(1, 1);
    auto *page = new QVBoxLayout(this);
    page->addWidget(group);
    page->addStretch(1);
    GPanel1 = new GradientPanel(Panel3);
    GPanel1->setObjectName(QStringLiteral("GPanel1"));
    GPanel1->setHorizontal(false);
    GPanel1->setGeometry(1, 1, 255, 108);
    GPanel3 = new GradientPanel(GPanel1);
    GPanel3->setObjectName(QStringLiteral("GPanel3"));
    GPanel3->setGeometry(3, 3, 12, 60);
    HighlightShape1 = new HighlightShape(GPanel3);
    HighlightShape1->setObjectName(QStringLiteral("HighlightShape1"));
    HighlightShape1->setGeometry(2, 4, 8, 8);
    Shape2 = new QWidget(GPanel1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape1 = new QWidget(GPanel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Panel5 = new QLabel(TranslateStr(QStringLiteral("Sample text...")), Shape1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel4 = new QWidget(GPanel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel6 = new QLabel(TranslateStr(QStringLiteral("Selected Tab")), Panel4);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel7 = new QLabel(TranslateStr(QStringLiteral("Unselected")), Panel4);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    for (QLabel *tab : { Panel6, Panel7 })
        tab->setAlignment(Qt::AlignCenter);

    connect(ComboBox2, &QComboBox::activated, this, [this] {
        ComboBox2Change();
        emit changed();
    });
    connect(ComboBox3, &QComboBox::activated, this, [this] {
        ComboBox3Change();
        emit changed();
    });
    connect(Button4, &QPushButton::clicked, this, &SchemePage::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &SchemePage::Button5Click);
    connect(Button10, &QPushButton::clicked, this, &SchemePage::Button10Click);

    m_look = *schemeLook(SchemeIndex::Sand);
    ComboBox3->setEnabled(false);
    Button4->setEnabled(false);
    Button5->setEnabled(false);
    Button10->setEnabled(false);
    GeneratePreview();
}

int SchemePage::schemeIndex() const
{
    return ComboBox2->currentIndex();
}

void SchemePage::chooseScheme(int index)
{
    ComboBox2->setCurrentIndex(schemeChoice(index));
    ComboBox2Change();
}

void SchemePage::showLook(int schemeIndex, const SchemeLook &look)
{
    chooseScheme(schemeIndex);
    ComboBox3Change();
    // The window's look wins over the scheme's values: a custom scheme, or
    // a file edited by hand, shows as it is.
    m_look = look;
    GeneratePreview();
}

void SchemePage::ComboBox2Change()
{
    const int chosen = schemeChoice(ComboBox2->currentIndex());
    if (chosen != ComboBox2->currentIndex())
        ComboBox2->setCurrentIndex(chosen);
    if (chosen == SchemeIndex::Custom) {
        // The custom scheme starts from what the preview holds.
        const QSignalBlocker block(ComboBox3);
        ComboBox3->setCurrentIndex(EditBox);
        ComboBox3->setEnabled(true);
        Button4->setEnabled(true);
        Button10->setEnabled(true);
        ComboBox3Change();
        return;
    }
    ComboBox3->setEnabled(false);
    Button4->setEnabled(false);
    Button5->setEnabled(false);
    Button10->setEnabled(false);
    if (const std::optional<SchemeLook> look = schemeLook(chosen))
        m_look = *look;
    GeneratePreview();
}

void SchemePage::ComboBox3Change()
{
    const int element = ComboBox3->currentIndex();
    Button5->setEnabled(ComboBox3->isEnabled() && element == WindowBorder);
    Button10->setEnabled(ComboBox3->isEnabled() && (element == EditBox || element == WindowBorder));
    Button10->setText(
        TranslateStr(element == WindowBorder ? QStringLiteral("Tabs Font") : QStringLiteral("Font")));
}

void SchemePage::Button4Click()
{
    ColourValue &target = ComboBox3->currentIndex() == EditBox ? m_look.editorColor
        : ComboBox3->currentIndex() == WindowBorder            ? m_look.c1
                                                               : m_look.c3;
    if (const std::optional<QColor> c = StyleDialogs::chooseColour(window(), toQColor(target))) {
        target = fromQColor(*c);
        emit changed();
    }
    GeneratePreview();
}

void SchemePage::Button5Click()
{
    if (const std::optional<QColor> c = StyleDialogs::chooseColour(window(), toQColor(m_look.c2))) {
        m_look.c2 = fromQColor(*c);
        emit changed();
    }
    GeneratePreview();
}

void SchemePage::Button10Click()
{
    const bool tabs = ComboBox3->currentIndex() == WindowBorder;
    FontSetting &target = tabs ? m_look.tabFont : m_look.editorFont;
    const std::optional<QFont> chosen = StyleDialogs::chooseFont(window(), toQFont(target, QFont()));
    if (!chosen)
        return;
    FontSetting font = fromQFont(*chosen, target.colour);
    if (tabs && font.size > MaxTabFontSize) {
        // The strip has no room for more.
        Prompts::error(window(),
            TranslateStr(QStringLiteral("The font size you have selected it to great.")
                + QStringLiteral("\n\r") + TranslateStr(QStringLiteral("The maximum font size is 16px."))));
        font.size = MaxTabFontSize;
    }
    target = font;
    emit changed();
    GeneratePreview();
}

void SchemePage::GeneratePreview()
{
    const QColor c1 = toQColor(m_look.c1);
    const QColor c2 = toQColor(m_look.c2);
    const QColor c3 = toQColor(m_look.c3);
    const QColor editor = toQColor(m_look.editorColor);

    fill(Panel3, c3);
    GPanel1->setColor1(c1);
    GPanel1->setColor2(c2);
    // The plain colour follows the first colour.
    GPanel1->setPlainColor(c1);
    GPanel3->setColor1(c1);
    GPanel3->setColor2(c1);
    GPanel3->setPlainColor(c1);
    HighlightShape1->setPen(c3);
    HighlightShape1->setBrush(c1);
    fill(Shape1, c3);
    fill(Shape2, c3);
    fill(Panel4, c3);

    fill(Panel5, editor);
    Panel5->setFont(drawn(m_look.editorFont));
    textColour(Panel5, toQColor(m_look.editorFont.colour));

    const QFont tabFont = drawn(m_look.tabFont);
    fill(Panel6, editor);
    Panel6->setFont(tabFont);
    textColour(Panel6, toQColor(m_look.editorFont.colour));
    fill(Panel7, c1);
    Panel7->setFont(tabFont);
    textColour(Panel7, toQColor(m_look.tabFont.colour));

    // Tabs sized from their captions in the tab font.
    const QFontMetrics fm(tabFont);
    const int captionHeight = fm.height();
    const int selectedWidth = fm.horizontalAdvance(Panel6->text()) + 9;
    const int unselectedWidth = fm.horizontalAdvance(Panel7->text()) + 9;
    Panel6->setGeometry(1, 0, selectedWidth, captionHeight - 1);
    Panel7->setGeometry(selectedWidth + 2, 0, unselectedWidth, captionHeight - 2);
    const int stripTop = GPanel1->height() - 2 - captionHeight;
    Panel4->setGeometry(18, stripTop, selectedWidth + unselectedWidth + 3, captionHeight);

    const int editorTop = 4;
    const int editorHeight = std::max(10, stripTop - 3 - editorTop);
    Shape1->setGeometry(18, editorTop - 1, GPanel1->width() - 22, editorHeight + 3);
    Panel5->setGeometry(1, 1, Shape1->width() - 2, editorHeight);
    Shape2->setGeometry(16, editorTop - 1, 1, Shape1->height());
    GPanel3->setGeometry(3, editorTop, 12, editorHeight);
}
