#include "gui/preferences/preferences_dialog.h"

#include "core/ini/ini_file.h"
#include "core/settings/preferences_state.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings_file.h"
#include "gui/common/colours.h"
#include "gui/common/dialog_header.h"
#include "gui/common/fonts.h"
#include "gui/common/prompts.h"
#include "gui/common/style_dialogs.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/preferences/custom_icon.h"
#include "gui/preferences/preferences_host.h"
#include "gui/preferences/scheme_page.h"
#include "gui/reminders/alert_sound.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString tr2(const char *text)
{
    return TranslateStr(QString::fromUtf8(text));
}

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QCheckBox *checkBox(const char *name, const char *caption, QWidget *parent = nullptr)
{
    return named(new QCheckBox(tr2(caption), parent), name);
}

QRadioButton *radio(const char *name, const char *caption, QWidget *parent = nullptr)
{
    return named(new QRadioButton(tr2(caption), parent), name);
}

void setCheckedAndClear(QCheckBox *box, bool enabled)
{
    box->setEnabled(enabled);
    if (!enabled)
        box->setChecked(false);
}

// Enabled with its dependants' rule; a box greyed for lack of a capability
// keeps what it shows, one the user switched off through its master box is
// cleared.
void enableKeepingOrClearing(QCheckBox *box, bool enabled, bool capable)
{
    box->setEnabled(enabled && capable);
    if (capable && !enabled)
        box->setChecked(false);
}

// The page numbers of the tree's items; 0 is the placeholder page.
enum Page
{
    Placeholder = 0,
    Misc = 1,
    Visual = 2,
    More = 3,
    Systray = 4,
    Floating = 5,
    Reminders = 6,
    HotSpotPage = 7,
    Capture = 8,
    Language = 9
};

const char *const FloatColourEntries[]
    = { "Background Color 1", "Background Color 2", "Title Background Color", "Border Color" };
const char *const OpacityEntries[] = { "100%", "90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%" };

} // namespace

PreferencesDialog::PreferencesDialog(
    PreferencesState *state, PreferencesHost *host, Platform *platform, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_host(host)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowFlags(fixedDialogFlags());
    // "Preferences..." without its dots.
    QString title = tr2("Preferences...");
    title.chop(3);
    setWindowTitle(title);
    readCapabilities();

    Header = new DialogHeader(QStyle::SP_FileDialogDetailedView, this);
    Header->text()->setText(
        tr2("Customize Quillmere to fit your needs. When you are done, press OK to save your settings."));
    Header->setMinimumHeight(63);

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setItemsExpandable(false);
    TreeView1->setIndentation(12);
    PageControl1 = named(new QStackedWidget(this), "PageControl1");
    buildPages();

    Button8 = named(new QPushButton(tr2("Default"), this), "Button8");
    Button1 = named(new QPushButton(tr2("OK"), this), "Button1");
    Button2 = named(new QPushButton(tr2("Cancel"), this), "Button2");
    Button3 = named(new QPushButton(tr2("Apply"), this), "Button3");
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] {
        Apply();
        ClosedByOK = true;
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &PreferencesDialog::Apply);
    connect(Button8, &QPushButton::clicked, this, &PreferencesDialog::DefaultClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button8);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto *middle = new QHBoxLayout;
    middle->addWidget(TreeView1);
    middle->addWidget(PageControl1, 1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(middle, 1);
    body->addLayout(buttons);
    layOutUnderHeader(this, Header, body);

    // The tree: each item carries its page.
    auto addItem = [this](QTreeWidgetItem *parentItem, const char *caption, int page) {
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(TreeView1);
        item->setText(0, tr2(caption));
        item->setData(0, Qt::UserRole, page);
        return item;
    };
    addItem(nullptr, "Misc.", Misc);
    QTreeWidgetItem *visual = addItem(nullptr, "Visual Options", Visual);
    addItem(visual, "More", More);
    visual->setExpanded(true);
    addItem(nullptr, "Systray Icon", Systray);
    addItem(nullptr, "Floating Notes", Floating);
    addItem(nullptr, "Reminders", Reminders);
    addItem(nullptr, "Hot Spot", HotSpotPage);
    addItem(nullptr, "Clipboard Capture", Capture);
    // Shown, so that a language can be chosen at all.
    addItem(nullptr, "Language", Language);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        const int page = item->data(0, Qt::UserRole).toInt();
        PageControl1->setCurrentIndex(page);
        if (page == Capture)
            fillClipNotes();
    });
    PageControl1->setCurrentIndex(Placeholder);

    // The languages on offer: the program folder's, then the shipped ones.
    m_languages = listLanguages(LanguageFolders(m_host->preferencesFolder()));
    ComboBox4->addItem(tr2("English"));
    for (const LanguageEntry &e : m_languages)
        ComboBox4->addItem(e.language);

    // The custom icon's picture; a file that is no picture is left alone.
    const QString iconFile = QDir(m_host->preferencesFolder()).filePath(QLatin1String(CustomIconFileName));
    if (QFileInfo::exists(iconFile))
        m_iconPicture = loadIconPicture(iconFile);
    m_appliedIconPicture = m_iconPicture;

    loadControls(*m_state);
    watchChanges();
    fitToCaptions();
}

void PreferencesDialog::fitToCaptions()
{
    // Every caption shows whole, in any language: the tree as wide as its
    // widest item, the dialog as large as its largest page needs, never
    // smaller than its usual size. Fixed from then on.
    const QAbstractItemView *items = TreeView1;
    const int treeWidth = items->sizeHintForColumn(0) + 2 * TreeView1->frameWidth() + 4;
    TreeView1->setFixedWidth(std::max(130, treeWidth));
    QLayout *top = layout();
    top->invalidate();
    QSize size = top->totalMinimumSize().expandedTo(QSize(470, 420));
    if (top->hasHeightForWidth())
        size.setHeight(std::max(size.height(), top->totalHeightForWidth(size.width())));
    setFixedSize(size);
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::buildPages()
{
    auto *placeholder = new QLabel(tr2("Select an Item to the left"));
    placeholder->setAlignment(Qt::AlignCenter);
    PageControl1->addWidget(placeholder);
    PageControl1->addWidget(buildPage1());
    Schemes = named(new SchemePage, "TabSheet2");
    PageControl1->addWidget(Schemes);
    PageControl1->addWidget(buildPage3());
    PageControl1->addWidget(buildPage4());
    PageControl1->addWidget(buildPage5());
    PageControl1->addWidget(buildPage6());
    PageControl1->addWidget(buildPage7());
    PageControl1->addWidget(buildPage8());
    PageControl1->addWidget(buildPage9());
}

QWidget *PreferencesDialog::buildPage1()
{
    auto *page = named(new QWidget, "TabSheet1");
    auto *startup = named(new QGroupBox(tr2(" Startup Options: ")), "GroupBox1");
    CheckBox1 = checkBox("CheckBox1", "Autostart Quillmere on Windows Startup");
    CheckBox2 = checkBox("CheckBox2", "Show Splash Screen at Quillmere Startup");
    CheckBox8 = checkBox("CheckBox8", "Visible on Startup");
    auto *s = new QVBoxLayout(startup);
    s->addWidget(CheckBox1);
    s->addWidget(CheckBox2);
    s->addWidget(CheckBox8);
    Edit1 = named(new QSpinBox, "Edit1");
    Edit1->setRange(0, 90);
    HotKey = named(new QKeySequenceEdit, "HotKey");
    CheckBox5 = checkBox("CheckBox5", "Url-highlighting");
    CheckBox7 = checkBox("CheckBox7", "Don't show Quillmere in the Alt-Tab list");
    auto *grid = new QGridLayout;
    grid->addWidget(named(new QLabel(tr2("Tab Size (px):")), "Label1"), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(named(new QLabel(tr2("Show on HotKey:")), "Label2"), 1, 0);
    grid->addWidget(HotKey, 1, 1);
    auto *v = new QVBoxLayout(page);
    v->addWidget(startup);
    v->addLayout(grid);
    v->addWidget(CheckBox5);
    v->addWidget(CheckBox7);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildPage3()
{
    auto *page = named(new QWidget, "TabSheet3");
    CheckBox3 = checkBox("CheckBox3", "Enable Alphablending (Win2k && Up)");
    auto *alpha = named(new QGroupBox, "GroupBox4");
    TrackBar1 = named(new QSlider(Qt::Horizontal), "TrackBar1");
    TrackBar1->setRange(64, 255);
    Label4 = named(new QLabel(tr2("25 %")), "Label4");
    Label5 = named(new QLabel(tr2("Opacity")), "Label5");
    Label6 = named(new QLabel(tr2("100 %")), "Label6");
    CheckBox6 = checkBox("CheckBox6", "Fade on Show/Hide");
    // A plain label shows every ampersand: its key has one.
    auto *shadowLabel
        = named(new QLabel(TranslateText(QStringLiteral("Show Drop Shadow (WinXP & Up) for:"))), "Label7");
    shadowLabel->setWordWrap(true);
    CheckBox21 = checkBox("CheckBox21", "Main Window");
    CheckBox20 = checkBox("CheckBox20", "Floating Notes");
    CheckBox22 = checkBox("CheckBox22", "Launch Panel");
    auto *a = new QGridLayout(alpha);
    a->addWidget(CheckBox3, 0, 0, 1, 3);
    a->addWidget(Label5, 1, 0, 1, 3, Qt::AlignHCenter);
    a->addWidget(Label4, 2, 0);
    a->addWidget(TrackBar1, 2, 1);
    a->addWidget(Label6, 2, 2);
    a->addWidget(CheckBox6, 3, 0, 1, 3);
    a->addWidget(shadowLabel, 4, 0, 1, 3);
    // One under the other: side by side they do not fit beside the tree.
    auto *shadows = new QVBoxLayout;
    shadows->setContentsMargins(16, 0, 0, 0);
    shadows->addWidget(CheckBox21);
    shadows->addWidget(CheckBox20);
    shadows->addWidget(CheckBox22);
    a->addLayout(shadows, 5, 0, 1, 3);
    CheckBox4 = checkBox("CheckBox4", "Hide Scrollbars in the Main Window");
    auto *v = new QVBoxLayout(page);
    v->addWidget(alpha);
    v->addWidget(CheckBox4);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildPage4()
{
    auto *page = named(new QWidget, "TabSheet4");
    auto *group = named(new QGroupBox, "GroupBox5");
    CheckBox10 = checkBox("CheckBox10", "Use custom Icon");
    Button6 = named(new QPushButton(tr2("Load Icon")), "Button6");
    Image1 = named(new QLabel, "Image1");
    Image1->setFixedSize(IconPreviewSize + 2, IconPreviewSize + 2);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    CheckBox9 = checkBox("CheckBox9", "Transparent background");
    auto *g = new QGridLayout(group);
    g->addWidget(CheckBox10, 0, 0, 1, 2);
    g->addWidget(Image1, 1, 0);
    g->addWidget(Button6, 1, 1, Qt::AlignLeft);
    g->addWidget(CheckBox9, 2, 0, 1, 2);
    CheckBox23 = checkBox("CheckBox23", "Hide Systray Icon when Launch Panel is visible");
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addWidget(CheckBox23);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildPage5()
{
    auto *page = named(new QWidget, "TabSheet5");
    auto *group = named(new QGroupBox(tr2(" Default Settings: ")), "GroupBox6");
    CheckBox11 = checkBox("CheckBox11", "Always on Top");
    CheckBox28 = checkBox("CheckBox28", "Auto Height");
    CheckBox13 = checkBox("CheckBox13", "Hide from Alt-Tab list");
    CheckBox16 = checkBox("CheckBox16", "Show Title");
    CheckBox12 = checkBox("CheckBox12", "Lock Position");
    CheckBox15 = checkBox("CheckBox15", "Url-highlighting");
    auto *g = new QGridLayout(group);
    g->addWidget(CheckBox11, 0, 0);
    g->addWidget(CheckBox28, 0, 1);
    g->addWidget(CheckBox13, 1, 0);
    g->addWidget(CheckBox16, 1, 1);
    g->addWidget(CheckBox12, 2, 0);
    g->addWidget(CheckBox15, 2, 1);
    ComboBox5 = named(new QComboBox, "ComboBox5");
    for (const char *e : FloatColourEntries)
        ComboBox5->addItem(tr2(e));
    cb2 = named(new QPushButton, "cb2");
    cb2->setFixedWidth(60);
    // Shown after every start whatever font is stored, until one is chosen;
    // a long name is shortened to the button's room, whole in its tip.
    Button7 = named(new QPushButton, "Button7");
    Button7->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Button7->installEventFilter(this);
    showFontCaption();
    GPanel2 = named(new QWidget, "GPanel2");
    GPanel2->setFixedSize(150, 52);
    GPanel4 = named(new GradientPanel(GPanel2), "GPanel4");
    GPanel4->setHorizontal(false);
    GPanel4->setGeometry(1, 1, 148, 50);
    Panel8 = named(new QLabel(QStringLiteral(" ") + tr2("Title"), GPanel4), "Panel8");
    Panel8->setAutoFillBackground(true);
    Label22 = named(new QLabel(QStringLiteral(" ") + tr2("Example text"), GPanel4), "Label22");
    ComboBox1 = named(new QComboBox, "ComboBox1");
    for (const char *e : OpacityEntries)
        ComboBox1->addItem(tr2(e));
    auto *colours = new QHBoxLayout;
    colours->addWidget(ComboBox5, 1);
    colours->addWidget(cb2);
    auto *opacity = new QHBoxLayout;
    opacity->addWidget(named(new QLabel(tr2("Opacity:")), "Label23"));
    opacity->addWidget(ComboBox1, 1);
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addLayout(colours);
    auto *look = new QHBoxLayout;
    look->addWidget(GPanel2);
    auto *side = new QVBoxLayout;
    side->addWidget(Button7);
    side->addLayout(opacity);
    look->addLayout(side, 1);
    v->addLayout(look);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildPage6()
{
    auto *page = named(new QWidget, "TabSheet6");
    auto *group = named(new QGroupBox(tr2(" When a Reminder triggers: ")), "GroupBox7");
    RadioButton2 = radio("RadioButton2", "Show Reminder using Desktop pop-ups");
    RadioButton1 = radio("RadioButton1", "Show Reminder window");
    CheckBox18 = checkBox("CheckBox18", "Auto-minimize window");
    CheckBox19 = checkBox("CheckBox19", "Flash button in the Taskbar");
    auto *g = new QGridLayout(group);
    g->addWidget(RadioButton2, 0, 0, 1, 2);
    g->addWidget(RadioButton1, 1, 0, 1, 2);
    g->addWidget(CheckBox18, 2, 1);
    g->addWidget(CheckBox19, 3, 1);
    g->setColumnMinimumWidth(0, 16);
    CheckBox17 = checkBox("CheckBox17", "Play Sound:");
    Button9 = named(new QPushButton(QStringLiteral("...")), "Button9");
    BitBtn1 = named(new QPushButton, "BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    BitBtn1->setToolTip(tr2("Play"));
    Label9 = named(new QLabel(QStringLiteral("...")), "Label9");
    Label9->setFixedWidth(170);
    Label9->setVisible(false);
    CheckBox26 = checkBox("CheckBox26", "Loop Sound");
    CheckBox27 = checkBox("CheckBox27", "Automatically delete expired Reminders");
    auto *sound = new QHBoxLayout;
    sound->addWidget(CheckBox17);
    sound->addWidget(Button9, 1);
    sound->addWidget(BitBtn1);
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addLayout(sound);
    v->addWidget(CheckBox26);
    v->addWidget(Label9);
    v->addWidget(CheckBox27);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildPage7()
{
    auto *page = named(new QWidget, "TabSheet7");
    auto *group = named(new QGroupBox, "GroupBox8");
    CheckBox24 = checkBox("CheckBox24", "Enable Hot Spot");
    RadioButton3 = radio("RadioButton3", "Top Edge");
    RadioButton6 = radio("RadioButton6", "Right Edge");
    RadioButton4 = radio("RadioButton4", "Bottom Edge");
    RadioButton5 = radio("RadioButton5", "Left Edge");
    TrackBar2 = named(new QSlider(Qt::Horizontal), "TrackBar2");
    TrackBar2->setRange(0, 3);
    TrackBar2->setPageStep(1);
    Label13 = named(new QLabel(tr2("Delay")), "Label13");
    Label14 = named(new QLabel(tr2("0.5 sec")), "Label14");
    Label15 = named(new QLabel(tr2("2 sec")), "Label15");
    auto *g = new QGridLayout(group);
    g->addWidget(CheckBox24, 0, 0, 1, 3);
    g->addWidget(RadioButton3, 1, 0);
    g->addWidget(RadioButton6, 1, 2);
    g->addWidget(RadioButton4, 2, 0);
    g->addWidget(RadioButton5, 2, 2);
    g->addWidget(Label13, 3, 0, 1, 3, Qt::AlignHCenter);
    g->addWidget(Label14, 4, 0);
    g->addWidget(TrackBar2, 4, 1);
    g->addWidget(Label15, 4, 2);
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildPage8()
{
    auto *page = named(new QWidget, "TabSheet8");
    auto *group = named(new QGroupBox, "GroupBox9");
    CheckBox14 = checkBox("CheckBox14", "Enable Clipboard Capture");
    Label16 = named(new QLabel(tr2("When text has been Captured, do the follwing:")), "Label16");
    Label16->setWordWrap(true);
    RadioButton10 = radio("RadioButton10", "Ask me what to do");
    RadioButton7 = radio("RadioButton7", "Automatically add it to this Note:");
    ComboBox6 = named(new QComboBox, "ComboBox6");
    RadioButton9 = radio("RadioButton9", "Add to the Note");
    RadioButton8 = radio("RadioButton8", "Insert at the beginning of the Note");
    // Two groups of radio buttons in one box: what to do, and where.
    auto *where = new QWidget;
    auto *w = new QVBoxLayout(where);
    w->setContentsMargins(16, 0, 0, 0);
    w->addWidget(ComboBox6);
    w->addWidget(RadioButton9);
    w->addWidget(RadioButton8);
    auto *what = new QWidget;
    auto *wh = new QVBoxLayout(what);
    wh->setContentsMargins(0, 0, 0, 0);
    wh->addWidget(RadioButton10);
    wh->addWidget(RadioButton7);
    auto *g = new QVBoxLayout(group);
    g->addWidget(CheckBox14);
    g->addWidget(Label16);
    g->addWidget(what);
    g->addWidget(where);
    auto *info
        = named(new QLabel(tr2("Clipboard Capture is achived by pressing and holding <b>Ctrl+C</b> while the "
                               "text you want to capture is selected.<br><br><b>Note:</b> This is not "
                               "supported by all applications.")),
            "Label17");
    info->setTextFormat(Qt::RichText);
    info->setWordWrap(true);
    info->setMargin(6);
    info->setAutoFillBackground(true);
    info->setFrameShape(QFrame::Box);
    QPalette p = info->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
    info->setPalette(p);
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addWidget(info);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildPage9()
{
    auto *page = named(new QWidget, "TabSheet9");
    ComboBox4 = named(new QComboBox, "ComboBox4");
    Label20
        = named(new QLabel(tr2("<b>Note:</b> The version of this language file does not match the version of "
                               "Quillmere. Some phrases may not be translated correctly.")),
            "Label20");
    Label21 = named(
        new QLabel(
            tr2("<b>Note:</b> For the Language settings to take effect, Quillmere must be restarted.")),
        "Label21");
    for (QLabel *l : { Label20, Label21 }) {
        l->setTextFormat(Qt::RichText);
        l->setWordWrap(true);
    }
    QPalette red = Label20->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label20->setPalette(red);
    auto *v = new QVBoxLayout(page);
    v->addWidget(named(new QLabel(tr2("Select Language:")), "Label19"));
    v->addWidget(ComboBox4);
    v->addWidget(Label20);
    v->addWidget(Label21);
    v->addStretch(1);
    return page;
}

void PreferencesDialog::watchChanges()
{
    // A click or choice of the user's marks the settings changed; a value
    // the program sets does not (clicked and activated come from the user
    // only; the rest check m_loading).
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b == Button1 || b == Button2 || b == Button3 || b == Button8 || b == BitBtn1)
            continue;
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            connect(b, &QAbstractButton::clicked, this, &PreferencesDialog::setChanged);
    }
    for (QSlider *s : { TrackBar1, TrackBar2 })
        connect(s, &QSlider::valueChanged, this, [this] {
            if (!m_loading)
                setChanged();
        });
    connect(Edit1, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            setChanged();
    });
    connect(HotKey, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &seq) {
        if (m_loading)
            return;
        // One combination, as the hot key holds.
        if (seq.count() > 1) {
            const QSignalBlocker block(HotKey);
            HotKey->setKeySequence(QKeySequence(seq[0]));
        }
        setChanged();
    });
    connect(ComboBox1, &QComboBox::activated, this, &PreferencesDialog::setChanged);
    connect(ComboBox6, &QComboBox::activated, this, &PreferencesDialog::setChanged);
    connect(ComboBox4, &QComboBox::activated, this, [this] {
        m_languagePicked = true;
        setChanged();
        showLanguageNote();
    });
    connect(ComboBox5, &QComboBox::activated, this, &PreferencesDialog::ComboBox5Change);
    connect(Schemes, &SchemePage::changed, this, &PreferencesDialog::setChanged);

    // The enabling rules follow every change, the program's too.
    connect(CheckBox3, &QCheckBox::toggled, this, &PreferencesDialog::CheckBox3Click);
    connect(CheckBox10, &QCheckBox::toggled, this, &PreferencesDialog::CheckBox10Click);
    connect(CheckBox9, &QCheckBox::toggled, this, &PreferencesDialog::updateIconPreview);
    connect(RadioButton1, &QRadioButton::toggled, this, &PreferencesDialog::RadioButton1Click);
    connect(CheckBox18, &QCheckBox::toggled, this, &PreferencesDialog::CheckBox18Click);
    connect(CheckBox17, &QCheckBox::toggled, this, &PreferencesDialog::CheckBox17Click);
    connect(CheckBox24, &QCheckBox::toggled, this, &PreferencesDialog::CheckBox24Click);
    connect(CheckBox14, &QCheckBox::toggled, this, &PreferencesDialog::CheckBox14Click);
    connect(RadioButton7, &QRadioButton::toggled, this, &PreferencesDialog::CheckBox14Click);

    connect(Button6, &QPushButton::clicked, this, &PreferencesDialog::Button6Click);
    connect(Button9, &QPushButton::clicked, this, &PreferencesDialog::Button9Click);
    connect(BitBtn1, &QPushButton::clicked, this, &PreferencesDialog::BitBtn1Click);
    connect(cb2, &QPushButton::clicked, this, &PreferencesDialog::cb2Click);
    connect(Button7, &QPushButton::clicked, this, &PreferencesDialog::Button7Click);
}

void PreferencesDialog::loadControls(const PreferencesState &p)
{
    m_loading = true;
    CheckBox1->setChecked(p.AutoStart);
    CheckBox2->setChecked(p.ShowSplash);
    CheckBox5->setChecked(p.Url);
    CheckBox7->setChecked(p.HideFromAltTab);
    HotKey->setKeySequence(QKeySequence(shortcutToKeyCombination(p.HotKey)));
    if (p.HotKey == 0)
        HotKey->clear();
    CheckBox3->setChecked(p.AlphaBlend);
    CheckBox3Click();
    TrackBar1->setValue(clampAlphaValue(p.AlphaValue));
    // Fading only counts with opacity on.
    CheckBox6->setChecked(p.AlphaBlend && p.AlphaFade);
    CheckBox21->setChecked(p.DropShadow);
    CheckBox20->setChecked(p.FloatDropShadow);
    CheckBox22->setChecked(p.LPDropShadow);
    CheckBox3Click();
    CheckBox4->setChecked(p.HideScrollbars);
    CheckBox10->setChecked(p.CustomIcon);
    CheckBox9->setChecked(p.IconTransparent);
    CheckBox10Click();
    updateIconPreview();
    CheckBox23->setChecked(p.HideSysIcon);

    const FloatDefaults &f = p.Float;
    CheckBox11->setChecked(f.AlwaysOnTop);
    CheckBox28->setChecked(f.AutoHeight);
    CheckBox13->setChecked(f.HideFromAltTab);
    CheckBox16->setChecked(f.ShowTitle);
    CheckBox12->setChecked(f.LockPosition);
    CheckBox15->setChecked(f.Url);
    m_floatColours[0] = f.BackColor1;
    m_floatColours[1] = f.BackColor2;
    m_floatColours[2] = f.TitleColor;
    m_floatColours[3] = f.BorderColor;
    m_floatFont = toQFont({ f.FColor, f.FName, f.FSize, FontStyle::fromBits(p.Float.FStyle) }, QFont());
    m_floatFontColour = f.FColor;
    ComboBox1->setCurrentIndex(p.FloatLevel);
    showFloatPreview();
    ComboBox5Change();

    RadioButton1->setChecked(p.ShowReminderWindow);
    RadioButton2->setChecked(!p.ShowReminderWindow);
    CheckBox18->setChecked(p.AutoMinimize);
    CheckBox19->setChecked(p.FlashButton);
    RadioButton1Click();
    CheckBox17->setChecked(p.PlaySound);
    CheckBox26->setChecked(p.LoopSound);
    CheckBox17Click();
    showSoundFile(p.SndFile);
    CheckBox27->setChecked(p.AutoDeleteExpired);

    CheckBox24->setChecked(p.HotSpotEnabled);
    RadioButton3->setChecked(p.HotSpotSide == HotSpotEdge::Top);
    RadioButton6->setChecked(p.HotSpotSide == HotSpotEdge::Right);
    RadioButton4->setChecked(p.HotSpotSide == HotSpotEdge::Bottom);
    RadioButton5->setChecked(p.HotSpotSide == HotSpotEdge::Left);
    TrackBar2->setValue(clampHotSpotDelay(p.HotSpotDelay));
    CheckBox24Click();

    CheckBox14->setChecked(p.ClipCaptureEnabled);
    RadioButton10->setChecked(p.ClipCaptureAsk);
    RadioButton7->setChecked(!p.ClipCaptureAsk);
    RadioButton8->setChecked(p.ClipCaptureInsertText);
    RadioButton9->setChecked(!p.ClipCaptureInsertText);
    const int note = ComboBox6->findText(p.ClipNoteName);
    if (note >= 0)
        ComboBox6->setCurrentIndex(note);
    CheckBox14Click();
    m_loading = false;
}

void PreferencesDialog::storeControls(PreferencesState &p) const
{
    p.AutoStart = CheckBox1->isChecked();
    p.ShowSplash = CheckBox2->isChecked();
    p.Url = CheckBox5->isChecked();
    p.HideFromAltTab = CheckBox7->isChecked();
    const QKeySequence seq = HotKey->keySequence();
    p.HotKey = seq.isEmpty() ? 0 : shortcutFromKeyCombination(seq[0]);
    // What the system cannot show is greyed out and written back as it was
    // stored: a compositor missing today is no reason to forget the choice.
    if (AlphaCapable) {
        p.AlphaBlend = CheckBox3->isChecked();
        p.AlphaValue = TrackBar1->value();
        p.AlphaFade = CheckBox6->isChecked();
    }
    if (AlphaCapable && ShadowCapable) {
        p.DropShadow = CheckBox21->isChecked();
        p.FloatDropShadow = CheckBox20->isChecked();
        p.LPDropShadow = CheckBox22->isChecked();
    }
    p.HideScrollbars = CheckBox4->isChecked();
    p.CustomIcon = CheckBox10->isChecked();
    p.IconTransparent = CheckBox9->isChecked();
    p.HideSysIcon = CheckBox23->isChecked();

    FloatDefaults &f = p.Float;
    f.AlwaysOnTop = CheckBox11->isChecked();
    f.AutoHeight = CheckBox28->isChecked();
    f.HideFromAltTab = CheckBox13->isChecked();
    f.ShowTitle = CheckBox16->isChecked();
    f.LockPosition = CheckBox12->isChecked();
    f.Url = CheckBox15->isChecked();
    f.BackColor1 = m_floatColours[0];
    f.BackColor2 = m_floatColours[1];
    f.TitleColor = m_floatColours[2];
    f.BorderColor = m_floatColours[3];
    const FontSetting font = fromQFont(m_floatFont, m_floatFontColour);
    f.FName = font.name;
    f.FSize = clampFontSize(font.size);
    f.FColor = m_floatFontColour & 0x00FFFFFFu;
    p.Float.FStyle = font.style.bits();
    if (AlphaCapable) {
        p.FloatLevel = std::max(0, ComboBox1->currentIndex());
        f.Alpha = floatAlphaForLevel(p.FloatLevel);
    }

    p.ShowReminderWindow = RadioButton1->isChecked();
    p.NotifyViaPopup = RadioButton2->isChecked();
    p.AutoMinimize = CheckBox18->isChecked();
    p.FlashButton = CheckBox19->isChecked();
    p.PlaySound = CheckBox17->isChecked();
    p.LoopSound = CheckBox26->isChecked();
    p.SndFile = Label9->text();
    p.AutoDeleteExpired = CheckBox27->isChecked();

    p.HotSpotEnabled = CheckBox24->isChecked();
    p.HotSpotSide = RadioButton3->isChecked() ? HotSpotEdge::Top
        : RadioButton6->isChecked()           ? HotSpotEdge::Right
        : RadioButton4->isChecked()           ? HotSpotEdge::Bottom
                                              : HotSpotEdge::Left;
    p.HotSpotDelay = TrackBar2->value();

    p.ClipCaptureEnabled = CheckBox14->isChecked();
    p.ClipCaptureAsk = RadioButton10->isChecked();
    p.ClipCaptureInsertText = RadioButton8->isChecked();
    // With no note to choose, the name chosen before is kept rather than
    // lost: it is offered again once such a note exists.
    if (ComboBox6->count() > 0)
        p.ClipNoteName = ComboBox6->currentText();
}

void PreferencesDialog::readCapabilities()
{
    // Opacity and drop shadows need a compositor on X11, which may come and
    // go: asked again at every showing. The shadow is drawn by the same
    // means as the opacity.
    AlphaCapable = m_platform ? m_platform->canAlpha() : true;
    ShadowCapable = AlphaCapable;
}

void PreferencesDialog::CheckBox3Click()
{
    const bool on = CheckBox3->isChecked();
    CheckBox3->setEnabled(AlphaCapable);
    for (QWidget *w : std::initializer_list<QWidget *> { Label4, Label5, Label6, TrackBar1 })
        w->setEnabled(on && AlphaCapable);
    enableKeepingOrClearing(CheckBox6, on, AlphaCapable);
    for (QCheckBox *b : { CheckBox21, CheckBox20, CheckBox22 })
        enableKeepingOrClearing(b, on, AlphaCapable && ShadowCapable);
    ComboBox1->setEnabled(AlphaCapable);
}

void PreferencesDialog::CheckBox10Click()
{
    Button6->setEnabled(CheckBox10->isChecked());
    CheckBox9->setEnabled(CheckBox10->isChecked());
}

void PreferencesDialog::updateIconPreview()
{
    const QImage preview = iconPicture(m_iconPicture, CheckBox9->isChecked(), IconPreviewSize);
    Image1->setPixmap(preview.isNull() ? QPixmap() : QPixmap::fromImage(preview));
}

void PreferencesDialog::RadioButton1Click()
{
    CheckBox18->setEnabled(RadioButton1->isChecked());
    CheckBox18Click();
}

void PreferencesDialog::CheckBox18Click()
{
    setCheckedAndClear(CheckBox19, CheckBox18->isEnabled() && CheckBox18->isChecked());
}

void PreferencesDialog::CheckBox17Click()
{
    const bool on = CheckBox17->isChecked();
    Button9->setEnabled(on);
    BitBtn1->setEnabled(on);
    CheckBox26->setEnabled(on);
}

void PreferencesDialog::CheckBox24Click()
{
    const bool on = CheckBox24->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> {
             RadioButton3, RadioButton6, RadioButton4, RadioButton5, TrackBar2, Label13, Label14, Label15 })
        w->setEnabled(on);
}

void PreferencesDialog::CheckBox14Click()
{
    const bool on = CheckBox14->isChecked();
    Label16->setEnabled(on);
    RadioButton10->setEnabled(on);
    RadioButton7->setEnabled(on && ComboBox6->count() > 0);
    const bool add = on && RadioButton7->isChecked();
    ComboBox6->setEnabled(add);
    RadioButton8->setEnabled(add);
    RadioButton9->setEnabled(add);
}

void PreferencesDialog::Button6Click()
{
    const QString file = Prompts::openFileName(this, tr2("Load Icon"), QString(),
        tr2("Pictures") + QStringLiteral(" (*.bmp *.png *.ico *.jpg *.jpeg *.gif *.xpm *.svg);;")
            + tr2("All files") + QStringLiteral(" (*)"));
    if (file.isEmpty())
        return;
    QString error;
    const QImage picture = loadIconPicture(file, &error);
    if (picture.isNull()) {
        // The icon stays as it was.
        Prompts::error(this, error);
        return;
    }
    m_iconPicture = picture;
    m_iconPictureNew = true;
    updateIconPreview();
    setChanged();
}

void PreferencesDialog::showSoundFile(const QString &path)
{
    Label9->setText(path);
    Button9->setText(Button9->fontMetrics().elidedText(path, Qt::ElideMiddle, Label9->width()));
    Button9->setToolTip(path == QLatin1String("...") ? QString() : path);
}

void PreferencesDialog::Button9Click()
{
    const QString file = Prompts::openFileName(
        this, tr2("Play Sound:"), QString(), tr2("Sound files") + QStringLiteral(" (*.wav *.mp3)"));
    if (file.isEmpty())
        return;
    setChanged();
    showSoundFile(file);
}

void PreferencesDialog::BitBtn1Click()
{
    // Once, as a trial; a reminder's alert loops it.
    if (!QFileInfo(Label9->text()).isFile())
        return;
    m_soundPlayed = true;
    AlertSound::play(Label9->text(), false);
}

void PreferencesDialog::ComboBox5Change()
{
    const int i = std::clamp(ComboBox5->currentIndex(), 0, 3);
    cb2->setStyleSheet(QStringLiteral("background-color: %1").arg(toQColor(m_floatColours[i]).name()));
    cb2->setToolTip(colourToText(m_floatColours[i]));
}

void PreferencesDialog::cb2Click()
{
    const int i = std::clamp(ComboBox5->currentIndex(), 0, 3);
    const std::optional<QColor> c = StyleDialogs::chooseColour(this, toQColor(m_floatColours[i]));
    if (!c)
        return;
    m_floatColours[i] = fromQColor(*c);
    ComboBox5Change();
    showFloatPreview();
    setChanged();
}

void PreferencesDialog::Button7Click()
{
    const std::optional<QFont> f = StyleDialogs::chooseFont(this, m_floatFont);
    if (!f)
        return;
    m_floatFont = *f;
    m_fontCaption = QStringLiteral("%1, %2pt").arg(f->family()).arg(f->pointSize());
    showFontCaption();
    showFloatPreview();
    setChanged();
}

void PreferencesDialog::showFontCaption()
{
    const int margins = 2
        * (Button7->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Button7)
            + Button7->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button7));
    const QString shown
        = Button7->fontMetrics().elidedText(m_fontCaption, Qt::ElideRight, Button7->width() - margins);
    Button7->setText(shown);
    Button7->setToolTip(shown == m_fontCaption ? QString() : m_fontCaption);
}

bool PreferencesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Button7 && event->type() == QEvent::Resize)
        showFontCaption();
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::showFloatPreview()
{
    QPalette border = GPanel2->palette();
    border.setColor(QPalette::Window, toQColor(m_floatColours[3]));
    GPanel2->setPalette(border);
    GPanel2->setAutoFillBackground(true);
    GPanel4->setColor1(toQColor(m_floatColours[0]));
    GPanel4->setPlainColor(toQColor(m_floatColours[0]));
    GPanel4->setColor2(toQColor(m_floatColours[1]));
    QPalette title = Panel8->palette();
    title.setColor(QPalette::Window, toQColor(m_floatColours[2]));
    title.setColor(QPalette::WindowText, toQColor(m_floatFontColour));
    Panel8->setPalette(title);
    QFont bold = legibleFont(m_floatFont);
    bold.setBold(true);
    Panel8->setFont(bold);
    const int titleHeight = std::max(m_floatFont.pointSize(), 6) + 10;
    Panel8->setGeometry(0, 0, GPanel4->width(), titleHeight);
    Label22->setFont(legibleFont(m_floatFont));
    QPalette text = Label22->palette();
    text.setColor(QPalette::WindowText, toQColor(m_floatFontColour));
    Label22->setPalette(text);
    Label22->setGeometry(0, titleHeight, GPanel4->width(), GPanel4->height() - titleHeight);
}

void PreferencesDialog::fillClipNotes()
{
    const QString keep = ComboBox6->count() > 0 ? ComboBox6->currentText() : m_state->ClipNoteName;
    ComboBox6->clear();
    ComboBox6->addItems(m_host->clipboardNoteChoices());
    const int at = ComboBox6->findText(keep);
    ComboBox6->setCurrentIndex(at >= 0 ? at : 0);
    if (ComboBox6->count() == 0) {
        RadioButton10->setChecked(true);
        setChanged();
    }
    CheckBox14Click();
}

void PreferencesDialog::showLanguageNote()
{
    const int i = ComboBox4->currentIndex();
    const bool matches = i <= 0 || i > m_languages.size() || m_languages[i - 1].matchesVersion();
    Label20->setVisible(!matches);
}

void PreferencesDialog::showPreferences()
{
    FormShow();
    exec();
}

void PreferencesDialog::FormShow()
{
    m_host->enableHotKey(false);
    readCapabilities();
    CheckBox3Click();
    m_languageIndex = languageListIndex(m_languages, m_host->chosenLanguageFile());
    ComboBox4->setCurrentIndex(m_languageIndex);
    m_languagePicked = false;
    showLanguageNote();

    ClosedByOK = false;
    Schemes->showLook(m_host->currentSchemeIndex(), m_host->currentLook());
    ComboBox5->setCurrentIndex(0);
    ComboBox5Change();

    m_loading = true;
    CheckBox5->setChecked(m_host->linkHighlightingOn());
    Edit1->setValue(clampTabStops(m_host->currentTabSize()));
    m_loading = false;
    CheckBox8->setChecked(m_host->visibleOnStartup());
    SettingsChanged = false;
    AltTabAtShow = CheckBox7->isChecked();
    // The capture note list is filled at every showing, so that an Apply
    // never writes the note away because the page was not looked at.
    fillClipNotes();
    SettingsChanged = false;
    if (ComboBox6->count() == 0 && !m_state->ClipCaptureAsk)
        SettingsChanged = true; // the choice falls back to asking
}

bool PreferencesDialog::writeSettings()
{
    const QString folder = m_host->preferencesFolder();
    const QString path = QDir(folder).filePath(QLatin1String(SettingsFileName));
    const QString inUse = tr2("The settings are in use, but they could not be saved:");
    // A file that could not be read is not written over: every other key of
    // it would be lost.
    QString error;
    const SchemeLook look = Schemes->look();
    if (rewriteSettingsFile(
            path, [&](IniFile &ini) { m_state->writeApplyKeys(ini, look.c1, look.c2, look.c3); }, &error)
        != SettingsRewrite::Saved) {
        Prompts::error(this, inUse + QLatin1Char('\n') + error);
        m_state->ApplyKeysUnsaved = true;
        return false;
    }
    m_state->ApplyKeysUnsaved = false;
    if (m_iconPictureNew) {
        if (!saveIconPicture(
                QDir(folder).filePath(QLatin1String(CustomIconFileName)), m_iconPicture, &error)) {
            Prompts::error(this, error);
            return false;
        }
        m_iconPictureNew = false;
    }
    return true;
}

void PreferencesDialog::Apply()
{
    if (!SettingsChanged)
        return;
    const bool wasShown = m_host->hideForApply();
    // The drop shadows follow the state at once (preferencesApplied): no
    // restart is asked for.
    storeControls(*m_state);
    const bool saved = writeSettings();
    const SchemeLook look = Schemes->look();
    m_host->applyScheme(Schemes->schemeIndex(), look);
    m_host->preferencesApplied();
    m_host->setLinkHighlighting(CheckBox5->isChecked());
    m_host->setVisibleOnStartup(CheckBox8->isChecked());
    m_host->setTrayIconPicture(
        CheckBox10->isChecked() ? customTrayIcon(m_iconPicture, CheckBox9->isChecked()) : QIcon());
    m_host->applyEditorLook(look);
    m_host->applyHideScrollbars(CheckBox4->isChecked());
    m_host->setTabSize(Edit1->value());
    if (CheckBox7->isChecked() != AltTabAtShow)
        m_host->setHiddenFromAltTab(CheckBox7->isChecked());
    m_host->applyTrayIconVisibility();
    // A language the list does not show (it shows "English" then) stays
    // chosen unless the user picked an entry of the list.
    const int language = ComboBox4->currentIndex();
    if (m_languagePicked)
        m_host->setLanguageFile(
            language > 0 && language <= m_languages.size() ? m_languages[language - 1].fileName : QString());
    else
        m_host->setLanguageFile(m_host->chosenLanguageFile());
    m_languagePicked = false;
    // What could not be written stays marked, so that OK or the next Apply
    // tries again.
    SettingsChanged = !saved;
    // Applied is committed: the next Apply compares with it, and Cancel goes
    // back to it.
    AltTabAtShow = CheckBox7->isChecked();
    m_appliedIconPicture = m_iconPicture;
    m_appliedIconPictureNew = m_iconPictureNew;
    m_appliedFontCaption = m_fontCaption;
    m_host->restoreAfterApply(wasShown);
}

void PreferencesDialog::DefaultClick()
{
    if (!Prompts::confirm(this, tr2("Are you sure that you want to reset all settings?")))
        return;
    PreferencesState p = *m_state;
    storeControls(p);
    p.resetToDefaults(AlphaCapable, AlphaCapable && ShadowCapable);
    loadControls(p);
    CheckBox8->setChecked(false);
    Schemes->chooseScheme(SchemeIndex::Sand);
    setChanged();
}

void PreferencesDialog::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void PreferencesDialog::FormClose()
{
    if (m_soundPlayed) {
        AlertSound::stop();
        m_soundPlayed = false;
    }
    if (!ClosedByOK) {
        // What changed since the last Apply is dropped; what Apply put in
        // use stays, in the controls as in the state the close writes.
        m_iconPicture = m_appliedIconPicture;
        m_iconPictureNew = m_appliedIconPictureNew;
        m_fontCaption = m_appliedFontCaption;
        showFontCaption();
        loadControls(*m_state);
    }
    m_host->enableHotKey(true);
}
