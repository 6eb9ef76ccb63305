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

    m_header = new DialogHeader(QStyle::SP_FileDialogDetailedView, this);
    m_header->text()->setText(
        tr2("Customize Quillmere to fit your needs. When you are done, press OK to save your settings."));
    m_header->setMinimumHeight(63);

    m_pageTree = named(new QTreeWidget(this), "pageTree");
    m_pageTree->setHeaderHidden(true);
    m_pageTree->setRootIsDecorated(false);
    m_pageTree->setItemsExpandable(false);
    m_pageTree->setIndentation(12);
    m_pages = named(new QStackedWidget(this), "pages");
    buildPages();

    m_defaultButton = named(new QPushButton(tr2("Default"), this), "defaultButton");
    m_okButton = named(new QPushButton(tr2("OK"), this), "okButton");
    m_cancelButton = named(new QPushButton(tr2("Cancel"), this), "cancelButton");
    m_applyButton = named(new QPushButton(tr2("Apply"), this), "applyButton");
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        apply();
        m_closedByOk = true;
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_applyButton, &QPushButton::clicked, this, &PreferencesDialog::apply);
    connect(m_defaultButton, &QPushButton::clicked, this, &PreferencesDialog::resetToDefaults);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_defaultButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_applyButton);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_pageTree);
    middle->addWidget(m_pages, 1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(middle, 1);
    body->addLayout(buttons);
    layOutUnderHeader(this, m_header, body);

    // The tree: each item carries its page.
    auto addItem = [this](QTreeWidgetItem *parentItem, const char *caption, int page) {
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_pageTree);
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
    connect(m_pageTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        const int page = item->data(0, Qt::UserRole).toInt();
        m_pages->setCurrentIndex(page);
        if (page == Capture)
            fillClipNotes();
    });
    m_pages->setCurrentIndex(Placeholder);

    // The languages on offer: the program folder's, then the shipped ones.
    m_languages = listLanguages(LanguageFolders(m_host->preferencesFolder()));
    m_languageList->addItem(tr2("English"));
    for (const LanguageEntry &e : m_languages)
        m_languageList->addItem(e.language);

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
    const QAbstractItemView *items = m_pageTree;
    const int treeWidth = items->sizeHintForColumn(0) + 2 * m_pageTree->frameWidth() + 4;
    m_pageTree->setFixedWidth(std::max(130, treeWidth));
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
    m_pages->addWidget(placeholder);
    m_pages->addWidget(buildGeneralPage());
    m_schemePage = named(new SchemePage, "schemePage");
    m_pages->addWidget(m_schemePage);
    m_pages->addWidget(buildWindowEffectsPage());
    m_pages->addWidget(buildTrayIconPage());
    m_pages->addWidget(buildFloatingDefaultsPage());
    m_pages->addWidget(buildRemindersPage());
    m_pages->addWidget(buildHotSpotPage());
    m_pages->addWidget(buildCapturePage());
    m_pages->addWidget(buildLanguagePage());
}

QWidget *PreferencesDialog::buildGeneralPage()
{
    auto *page = named(new QWidget, "generalPage");
    auto *startup = named(new QGroupBox(tr2(" Startup Options: ")), "startupGroup");
    m_autostartCheck = checkBox("autostartCheck", "Autostart Quillmere on Windows Startup");
    m_splashCheck = checkBox("splashCheck", "Show Splash Screen at Quillmere Startup");
    m_visibleOnStartupCheck = checkBox("visibleOnStartupCheck", "Visible on Startup");
    auto *s = new QVBoxLayout(startup);
    s->addWidget(m_autostartCheck);
    s->addWidget(m_splashCheck);
    s->addWidget(m_visibleOnStartupCheck);
    m_tabSizeSpin = named(new QSpinBox, "tabSizeSpin");
    m_tabSizeSpin->setRange(0, 90);
    m_hotKeyEdit = named(new QKeySequenceEdit, "hotKeyEdit");
    m_linkHighlightingCheck = checkBox("linkHighlightingCheck", "Url-highlighting");
    m_hideFromAltTabCheck = checkBox("hideFromAltTabCheck", "Don't show Quillmere in the Alt-Tab list");
    auto *grid = new QGridLayout;
    grid->addWidget(named(new QLabel(tr2("Tab Size (px):")), "tabSizeLabel"), 0, 0);
    grid->addWidget(m_tabSizeSpin, 0, 1);
    grid->addWidget(named(new QLabel(tr2("Show on HotKey:")), "hotKeyLabel"), 1, 0);
    grid->addWidget(m_hotKeyEdit, 1, 1);
    auto *v = new QVBoxLayout(page);
    v->addWidget(startup);
    v->addLayout(grid);
    v->addWidget(m_linkHighlightingCheck);
    v->addWidget(m_hideFromAltTabCheck);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildWindowEffectsPage()
{
    auto *page = named(new QWidget, "windowEffectsPage");
    m_opacityCheck = checkBox("opacityCheck", "Enable Alphablending (Win2k && Up)");
    auto *alpha = named(new QGroupBox, "opacityGroup");
    m_opacitySlider = named(new QSlider(Qt::Horizontal), "opacitySlider");
    m_opacitySlider->setRange(64, 255);
    m_opacityMinLabel = named(new QLabel(tr2("25 %")), "opacityMinLabel");
    m_opacityLabel = named(new QLabel(tr2("Opacity")), "opacityLabel");
    m_opacityMaxLabel = named(new QLabel(tr2("100 %")), "opacityMaxLabel");
    m_fadeCheck = checkBox("fadeCheck", "Fade on Show/Hide");
    // A plain label shows every ampersand: its key has one.
    auto *shadowLabel = named(
        new QLabel(TranslateText(QStringLiteral("Show Drop Shadow (WinXP & Up) for:"))), "shadowLabel");
    shadowLabel->setWordWrap(true);
    m_notesShadowCheck = checkBox("notesShadowCheck", "Main Window");
    m_floatingShadowCheck = checkBox("floatingShadowCheck", "Floating Notes");
    m_launchPanelShadowCheck = checkBox("launchPanelShadowCheck", "Launch Panel");
    auto *a = new QGridLayout(alpha);
    a->addWidget(m_opacityCheck, 0, 0, 1, 3);
    a->addWidget(m_opacityLabel, 1, 0, 1, 3, Qt::AlignHCenter);
    a->addWidget(m_opacityMinLabel, 2, 0);
    a->addWidget(m_opacitySlider, 2, 1);
    a->addWidget(m_opacityMaxLabel, 2, 2);
    a->addWidget(m_fadeCheck, 3, 0, 1, 3);
    a->addWidget(shadowLabel, 4, 0, 1, 3);
    // One under the other: side by side they do not fit beside the tree.
    auto *shadows = new QVBoxLayout;
    shadows->setContentsMargins(16, 0, 0, 0);
    shadows->addWidget(m_notesShadowCheck);
    shadows->addWidget(m_floatingShadowCheck);
    shadows->addWidget(m_launchPanelShadowCheck);
    a->addLayout(shadows, 5, 0, 1, 3);
    m_hideScrollbarsCheck = checkBox("hideScrollbarsCheck", "Hide Scrollbars in the Main Window");
    auto *v = new QVBoxLayout(page);
    v->addWidget(alpha);
    v->addWidget(m_hideScrollbarsCheck);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildTrayIconPage()
{
    auto *page = named(new QWidget, "trayIconPage");
    auto *group = named(new QGroupBox, "customIconGroup");
    m_customIconCheck = checkBox("customIconCheck", "Use custom Icon");
    m_loadIconButton = named(new QPushButton(tr2("Load Icon")), "loadIconButton");
    m_iconPreview = named(new QLabel, "iconPreview");
    m_iconPreview->setFixedSize(IconPreviewSize + 2, IconPreviewSize + 2);
    m_iconPreview->setFrameShape(QFrame::Box);
    m_iconPreview->setAlignment(Qt::AlignCenter);
    m_transparentIconCheck = checkBox("transparentIconCheck", "Transparent background");
    auto *g = new QGridLayout(group);
    g->addWidget(m_customIconCheck, 0, 0, 1, 2);
    g->addWidget(m_iconPreview, 1, 0);
    g->addWidget(m_loadIconButton, 1, 1, Qt::AlignLeft);
    g->addWidget(m_transparentIconCheck, 2, 0, 1, 2);
    m_hideTrayIconCheck = checkBox("hideTrayIconCheck", "Hide Systray Icon when Launch Panel is visible");
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addWidget(m_hideTrayIconCheck);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildFloatingDefaultsPage()
{
    auto *page = named(new QWidget, "floatingDefaultsPage");
    auto *group = named(new QGroupBox(tr2(" Default Settings: ")), "floatDefaultsGroup");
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
        m_floatColourList->addItem(tr2(e));
    m_floatColourButton = named(new QPushButton, "floatColourButton");
    m_floatColourButton->setFixedWidth(60);
    // Shown after every start whatever font is stored, until one is chosen;
    // a long name is shortened to the button's room, whole in its tip.
    m_floatFontButton = named(new QPushButton, "floatFontButton");
    m_floatFontButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_floatFontButton->installEventFilter(this);
    showFontCaption();
    m_floatPreviewBorder = named(new QWidget, "floatPreviewBorder");
    m_floatPreviewBorder->setFixedSize(150, 52);
    m_floatPreviewGradient = named(new GradientPanel(m_floatPreviewBorder), "floatPreviewGradient");
    m_floatPreviewGradient->setHorizontal(false);
    m_floatPreviewGradient->setGeometry(1, 1, 148, 50);
    m_floatPreviewTitle
        = named(new QLabel(QStringLiteral(" ") + tr2("Title"), m_floatPreviewGradient), "floatPreviewTitle");
    m_floatPreviewTitle->setAutoFillBackground(true);
    m_floatPreviewText = named(
        new QLabel(QStringLiteral(" ") + tr2("Example text"), m_floatPreviewGradient), "floatPreviewText");
    m_floatOpacityList = named(new QComboBox, "floatOpacityList");
    for (const char *e : OpacityEntries)
        m_floatOpacityList->addItem(tr2(e));
    auto *colours = new QHBoxLayout;
    colours->addWidget(m_floatColourList, 1);
    colours->addWidget(m_floatColourButton);
    auto *opacity = new QHBoxLayout;
    opacity->addWidget(named(new QLabel(tr2("Opacity:")), "floatOpacityLabel"));
    opacity->addWidget(m_floatOpacityList, 1);
    auto *v = new QVBoxLayout(page);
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
    return page;
}

QWidget *PreferencesDialog::buildRemindersPage()
{
    auto *page = named(new QWidget, "remindersPage");
    auto *group = named(new QGroupBox(tr2(" When a Reminder triggers: ")), "reminderAlertGroup");
    m_popupAlertRadio = radio("popupAlertRadio", "Show Reminder using Desktop pop-ups");
    m_alertWindowRadio = radio("alertWindowRadio", "Show Reminder window");
    m_autoMinimizeCheck = checkBox("autoMinimizeCheck", "Auto-minimize window");
    m_flashButtonCheck = checkBox("flashButtonCheck", "Flash button in the Taskbar");
    auto *g = new QGridLayout(group);
    g->addWidget(m_popupAlertRadio, 0, 0, 1, 2);
    g->addWidget(m_alertWindowRadio, 1, 0, 1, 2);
    g->addWidget(m_autoMinimizeCheck, 2, 1);
    g->addWidget(m_flashButtonCheck, 3, 1);
    g->setColumnMinimumWidth(0, 16);
    m_playSoundCheck = checkBox("playSoundCheck", "Play Sound:");
    m_soundFileButton = named(new QPushButton(QStringLiteral("...")), "soundFileButton");
    m_playSoundButton = named(new QPushButton, "playSoundButton");
    m_playSoundButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_playSoundButton->setToolTip(tr2("Play"));
    m_soundFileLabel = named(new QLabel(QStringLiteral("...")), "soundFileLabel");
    m_soundFileLabel->setFixedWidth(170);
    m_soundFileLabel->setVisible(false);
    m_loopSoundCheck = checkBox("loopSoundCheck", "Loop Sound");
    m_deleteExpiredCheck = checkBox("deleteExpiredCheck", "Automatically delete expired Reminders");
    auto *sound = new QHBoxLayout;
    sound->addWidget(m_playSoundCheck);
    sound->addWidget(m_soundFileButton, 1);
    sound->addWidget(m_playSoundButton);
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addLayout(sound);
    v->addWidget(m_loopSoundCheck);
    v->addWidget(m_soundFileLabel);
    v->addWidget(m_deleteExpiredCheck);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildHotSpotPage()
{
    auto *page = named(new QWidget, "hotSpotPage");
    auto *group = named(new QGroupBox, "hotSpotGroup");
    m_hotSpotCheck = checkBox("hotSpotCheck", "Enable Hot Spot");
    m_topEdgeRadio = radio("topEdgeRadio", "Top Edge");
    m_rightEdgeRadio = radio("rightEdgeRadio", "Right Edge");
    m_bottomEdgeRadio = radio("bottomEdgeRadio", "Bottom Edge");
    m_leftEdgeRadio = radio("leftEdgeRadio", "Left Edge");
    m_hotSpotDelaySlider = named(new QSlider(Qt::Horizontal), "hotSpotDelaySlider");
    m_hotSpotDelaySlider->setRange(0, 3);
    m_hotSpotDelaySlider->setPageStep(1);
    m_delayLabel = named(new QLabel(tr2("Delay")), "delayLabel");
    m_shortDelayLabel = named(new QLabel(tr2("0.5 sec")), "shortDelayLabel");
    m_longDelayLabel = named(new QLabel(tr2("2 sec")), "longDelayLabel");
    auto *g = new QGridLayout(group);
    g->addWidget(m_hotSpotCheck, 0, 0, 1, 3);
    g->addWidget(m_topEdgeRadio, 1, 0);
    g->addWidget(m_rightEdgeRadio, 1, 2);
    g->addWidget(m_bottomEdgeRadio, 2, 0);
    g->addWidget(m_leftEdgeRadio, 2, 2);
    g->addWidget(m_delayLabel, 3, 0, 1, 3, Qt::AlignHCenter);
    g->addWidget(m_shortDelayLabel, 4, 0);
    g->addWidget(m_hotSpotDelaySlider, 4, 1);
    g->addWidget(m_longDelayLabel, 4, 2);
    auto *v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addStretch(1);
    return page;
}

QWidget *PreferencesDialog::buildCapturePage()
{
    auto *page = named(new QWidget, "capturePage");
    auto *group = named(new QGroupBox, "captureGroup");
    m_captureCheck = checkBox("captureCheck", "Enable Clipboard Capture");
    m_captureActionLabel
        = named(new QLabel(tr2("When text has been Captured, do the follwing:")), "captureActionLabel");
    m_captureActionLabel->setWordWrap(true);
    m_captureAskRadio = radio("captureAskRadio", "Ask me what to do");
    m_captureAddRadio = radio("captureAddRadio", "Automatically add it to this Note:");
    m_captureNoteList = named(new QComboBox, "captureNoteList");
    m_captureAppendRadio = radio("captureAppendRadio", "Add to the Note");
    m_captureInsertRadio = radio("captureInsertRadio", "Insert at the beginning of the Note");
    // Two groups of radio buttons in one box: what to do, and where.
    auto *where = new QWidget;
    auto *w = new QVBoxLayout(where);
    w->setContentsMargins(16, 0, 0, 0);
    w->addWidget(m_captureNoteList);
    w->addWidget(m_captureAppendRadio);
    w->addWidget(m_captureInsertRadio);
    auto *what = new QWidget;
    auto *wh = new QVBoxLayout(what);
    wh->setContentsMargins(0, 0, 0, 0);
    wh->addWidget(m_captureAskRadio);
    wh->addWidget(m_captureAddRadio);
    auto *g = new QVBoxLayout(group);
    g->addWidget(m_captureCheck);
    g->addWidget(m_captureActionLabel);
    g->addWidget(what);
    g->addWidget(where);
    auto *info
        = named(new QLabel(tr2("Clipboard Capture is achived by pressing and holding <b>Ctrl+C</b> while the "
                               "text you want to capture is selected.<br><br><b>Note:</b> This is not "
                               "supported by all applications.")),
            "captureInfoLabel");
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

QWidget *PreferencesDialog::buildLanguagePage()
{
    auto *page = named(new QWidget, "languagePage");
    m_languageList = named(new QComboBox, "languageList");
    m_versionNoteLabel
        = named(new QLabel(tr2("<b>Note:</b> The version of this language file does not match the version of "
                               "Quillmere. Some phrases may not be translated correctly.")),
            "versionNoteLabel");
    m_restartNoteLabel = named(
        new QLabel(
            tr2("<b>Note:</b> For the Language settings to take effect, Quillmere must be restarted.")),
        "restartNoteLabel");
    for (QLabel *l : { m_versionNoteLabel, m_restartNoteLabel }) {
        l->setTextFormat(Qt::RichText);
        l->setWordWrap(true);
    }
    QPalette red = m_versionNoteLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_versionNoteLabel->setPalette(red);
    auto *v = new QVBoxLayout(page);
    v->addWidget(named(new QLabel(tr2("Select Language:")), "selectLanguageLabel"));
    v->addWidget(m_languageList);
    v->addWidget(m_versionNoteLabel);
    v->addWidget(m_restartNoteLabel);
    v->addStretch(1);
    return page;
}

void PreferencesDialog::watchChanges()
{
    // A click or choice of the user's marks the settings changed; a value
    // the program sets does not (clicked and activated come from the user
    // only; the rest check m_loading).
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b == m_okButton || b == m_cancelButton || b == m_applyButton || b == m_defaultButton
            || b == m_playSoundButton)
            continue;
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            connect(b, &QAbstractButton::clicked, this, &PreferencesDialog::setChanged);
    }
    for (QSlider *s : { m_opacitySlider, m_hotSpotDelaySlider })
        connect(s, &QSlider::valueChanged, this, [this] {
            if (!m_loading)
                setChanged();
        });
    connect(m_tabSizeSpin, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            setChanged();
    });
    connect(m_hotKeyEdit, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &seq) {
        if (m_loading)
            return;
        // One combination, as the hot key holds.
        if (seq.count() > 1) {
            const QSignalBlocker block(m_hotKeyEdit);
            m_hotKeyEdit->setKeySequence(QKeySequence(seq[0]));
        }
        setChanged();
    });
    connect(m_floatOpacityList, &QComboBox::activated, this, &PreferencesDialog::setChanged);
    connect(m_captureNoteList, &QComboBox::activated, this, &PreferencesDialog::setChanged);
    connect(m_languageList, &QComboBox::activated, this, [this] {
        m_languagePicked = true;
        setChanged();
        showLanguageNote();
    });
    connect(m_floatColourList, &QComboBox::activated, this, &PreferencesDialog::showFloatColour);
    connect(m_schemePage, &SchemePage::changed, this, &PreferencesDialog::setChanged);

    // The enabling rules follow every change, the program's too.
    connect(m_opacityCheck, &QCheckBox::toggled, this, &PreferencesDialog::updateOpacityControls);
    connect(m_customIconCheck, &QCheckBox::toggled, this, &PreferencesDialog::updateCustomIconControls);
    connect(m_transparentIconCheck, &QCheckBox::toggled, this, &PreferencesDialog::updateIconPreview);
    connect(m_alertWindowRadio, &QRadioButton::toggled, this, &PreferencesDialog::updateAlertWindowControls);
    connect(m_autoMinimizeCheck, &QCheckBox::toggled, this, &PreferencesDialog::updateFlashButton);
    connect(m_playSoundCheck, &QCheckBox::toggled, this, &PreferencesDialog::updateSoundControls);
    connect(m_hotSpotCheck, &QCheckBox::toggled, this, &PreferencesDialog::updateHotSpotControls);
    connect(m_captureCheck, &QCheckBox::toggled, this, &PreferencesDialog::updateCaptureControls);
    connect(m_captureAddRadio, &QRadioButton::toggled, this, &PreferencesDialog::updateCaptureControls);

    connect(m_loadIconButton, &QPushButton::clicked, this, &PreferencesDialog::loadIcon);
    connect(m_soundFileButton, &QPushButton::clicked, this, &PreferencesDialog::chooseSoundFile);
    connect(m_playSoundButton, &QPushButton::clicked, this, &PreferencesDialog::playSound);
    connect(m_floatColourButton, &QPushButton::clicked, this, &PreferencesDialog::chooseFloatColour);
    connect(m_floatFontButton, &QPushButton::clicked, this, &PreferencesDialog::chooseFloatFont);
}

void PreferencesDialog::loadControls(const PreferencesState &p)
{
    m_loading = true;
    m_autostartCheck->setChecked(p.AutoStart);
    m_splashCheck->setChecked(p.ShowSplash);
    m_linkHighlightingCheck->setChecked(p.Url);
    m_hideFromAltTabCheck->setChecked(p.HideFromAltTab);
    m_hotKeyEdit->setKeySequence(QKeySequence(shortcutToKeyCombination(p.HotKey)));
    if (p.HotKey == 0)
        m_hotKeyEdit->clear();
    m_opacityCheck->setChecked(p.AlphaBlend);
    updateOpacityControls();
    m_opacitySlider->setValue(clampAlphaValue(p.AlphaValue));
    // Fading only counts with opacity on.
    m_fadeCheck->setChecked(p.AlphaBlend && p.AlphaFade);
    m_notesShadowCheck->setChecked(p.DropShadow);
    m_floatingShadowCheck->setChecked(p.FloatDropShadow);
    m_launchPanelShadowCheck->setChecked(p.LPDropShadow);
    updateOpacityControls();
    m_hideScrollbarsCheck->setChecked(p.HideScrollbars);
    m_customIconCheck->setChecked(p.CustomIcon);
    m_transparentIconCheck->setChecked(p.IconTransparent);
    updateCustomIconControls();
    updateIconPreview();
    m_hideTrayIconCheck->setChecked(p.HideSysIcon);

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
    m_floatFontColour = f.FColor;
    m_floatOpacityList->setCurrentIndex(p.FloatLevel);
    showFloatPreview();
    showFloatColour();

    m_alertWindowRadio->setChecked(p.ShowReminderWindow);
    m_popupAlertRadio->setChecked(!p.ShowReminderWindow);
    m_autoMinimizeCheck->setChecked(p.AutoMinimize);
    m_flashButtonCheck->setChecked(p.FlashButton);
    updateAlertWindowControls();
    m_playSoundCheck->setChecked(p.PlaySound);
    m_loopSoundCheck->setChecked(p.LoopSound);
    updateSoundControls();
    showSoundFile(p.SndFile);
    m_deleteExpiredCheck->setChecked(p.AutoDeleteExpired);

    m_hotSpotCheck->setChecked(p.HotSpotEnabled);
    m_topEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Top);
    m_rightEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Right);
    m_bottomEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Bottom);
    m_leftEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Left);
    m_hotSpotDelaySlider->setValue(clampHotSpotDelay(p.HotSpotDelay));
    updateHotSpotControls();

    m_captureCheck->setChecked(p.ClipCaptureEnabled);
    m_captureAskRadio->setChecked(p.ClipCaptureAsk);
    m_captureAddRadio->setChecked(!p.ClipCaptureAsk);
    m_captureInsertRadio->setChecked(p.ClipCaptureInsertText);
    m_captureAppendRadio->setChecked(!p.ClipCaptureInsertText);
    const int note = m_captureNoteList->findText(p.ClipNoteName);
    if (note >= 0)
        m_captureNoteList->setCurrentIndex(note);
    updateCaptureControls();
    m_loading = false;
}

void PreferencesDialog::storeControls(PreferencesState &p) const
{
    p.AutoStart = m_autostartCheck->isChecked();
    p.ShowSplash = m_splashCheck->isChecked();
    p.Url = m_linkHighlightingCheck->isChecked();
    p.HideFromAltTab = m_hideFromAltTabCheck->isChecked();
    const QKeySequence seq = m_hotKeyEdit->keySequence();
    p.HotKey = seq.isEmpty() ? 0 : shortcutFromKeyCombination(seq[0]);
    // What the system cannot show is greyed out and written back as it was
    // stored: a compositor missing today is no reason to forget the choice.
    if (m_alphaCapable) {
        p.AlphaBlend = m_opacityCheck->isChecked();
        p.AlphaValue = m_opacitySlider->value();
        p.AlphaFade = m_fadeCheck->isChecked();
    }
    if (m_alphaCapable && m_shadowCapable) {
        p.DropShadow = m_notesShadowCheck->isChecked();
        p.FloatDropShadow = m_floatingShadowCheck->isChecked();
        p.LPDropShadow = m_launchPanelShadowCheck->isChecked();
    }
    p.HideScrollbars = m_hideScrollbarsCheck->isChecked();
    p.CustomIcon = m_customIconCheck->isChecked();
    p.IconTransparent = m_transparentIconCheck->isChecked();
    p.HideSysIcon = m_hideTrayIconCheck->isChecked();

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
    f.FColor = m_floatFontColour & 0x00FFFFFFu;
    p.Float.FStyle = font.style.bits();
    if (m_alphaCapable) {
        p.FloatLevel = std::max(0, m_floatOpacityList->currentIndex());
        f.Alpha = floatAlphaForLevel(p.FloatLevel);
    }

    p.ShowReminderWindow = m_alertWindowRadio->isChecked();
    p.NotifyViaPopup = m_popupAlertRadio->isChecked();
    p.AutoMinimize = m_autoMinimizeCheck->isChecked();
    p.FlashButton = m_flashButtonCheck->isChecked();
    p.PlaySound = m_playSoundCheck->isChecked();
    p.LoopSound = m_loopSoundCheck->isChecked();
    p.SndFile = m_soundFileLabel->text();
    p.AutoDeleteExpired = m_deleteExpiredCheck->isChecked();

    p.HotSpotEnabled = m_hotSpotCheck->isChecked();
    p.HotSpotSide = m_topEdgeRadio->isChecked() ? HotSpotEdge::Top
        : m_rightEdgeRadio->isChecked()         ? HotSpotEdge::Right
        : m_bottomEdgeRadio->isChecked()        ? HotSpotEdge::Bottom
                                                : HotSpotEdge::Left;
    p.HotSpotDelay = m_hotSpotDelaySlider->value();

    p.ClipCaptureEnabled = m_captureCheck->isChecked();
    p.ClipCaptureAsk = m_captureAskRadio->isChecked();
    p.ClipCaptureInsertText = m_captureInsertRadio->isChecked();
    // With no note to choose, the name chosen before is kept rather than
    // lost: it is offered again once such a note exists.
    if (m_captureNoteList->count() > 0)
        p.ClipNoteName = m_captureNoteList->currentText();
}

void PreferencesDialog::readCapabilities()
{
    // Opacity and drop shadows need a compositor on X11, which may come and
    // go: asked again at every showing. The shadow is drawn by the same
    // means as the opacity.
    m_alphaCapable = m_platform ? m_platform->canAlpha() : true;
    m_shadowCapable = m_alphaCapable;
}

void PreferencesDialog::updateOpacityControls()
{
    const bool on = m_opacityCheck->isChecked();
    m_opacityCheck->setEnabled(m_alphaCapable);
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_opacityMinLabel, m_opacityLabel, m_opacityMaxLabel, m_opacitySlider })
        w->setEnabled(on && m_alphaCapable);
    enableKeepingOrClearing(m_fadeCheck, on, m_alphaCapable);
    for (QCheckBox *b : { m_notesShadowCheck, m_floatingShadowCheck, m_launchPanelShadowCheck })
        enableKeepingOrClearing(b, on, m_alphaCapable && m_shadowCapable);
    m_floatOpacityList->setEnabled(m_alphaCapable);
}

void PreferencesDialog::updateCustomIconControls()
{
    m_loadIconButton->setEnabled(m_customIconCheck->isChecked());
    m_transparentIconCheck->setEnabled(m_customIconCheck->isChecked());
}

void PreferencesDialog::updateIconPreview()
{
    const QImage preview = iconPicture(m_iconPicture, m_transparentIconCheck->isChecked(), IconPreviewSize);
    m_iconPreview->setPixmap(preview.isNull() ? QPixmap() : QPixmap::fromImage(preview));
}

void PreferencesDialog::updateAlertWindowControls()
{
    m_autoMinimizeCheck->setEnabled(m_alertWindowRadio->isChecked());
    updateFlashButton();
}

void PreferencesDialog::updateFlashButton()
{
    setCheckedAndClear(
        m_flashButtonCheck, m_autoMinimizeCheck->isEnabled() && m_autoMinimizeCheck->isChecked());
}

void PreferencesDialog::updateSoundControls()
{
    const bool on = m_playSoundCheck->isChecked();
    m_soundFileButton->setEnabled(on);
    m_playSoundButton->setEnabled(on);
    m_loopSoundCheck->setEnabled(on);
}

void PreferencesDialog::updateHotSpotControls()
{
    const bool on = m_hotSpotCheck->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> { m_topEdgeRadio, m_rightEdgeRadio, m_bottomEdgeRadio,
             m_leftEdgeRadio, m_hotSpotDelaySlider, m_delayLabel, m_shortDelayLabel, m_longDelayLabel })
        w->setEnabled(on);
}

void PreferencesDialog::updateCaptureControls()
{
    const bool on = m_captureCheck->isChecked();
    m_captureActionLabel->setEnabled(on);
    m_captureAskRadio->setEnabled(on);
    m_captureAddRadio->setEnabled(on && m_captureNoteList->count() > 0);
    const bool add = on && m_captureAddRadio->isChecked();
    m_captureNoteList->setEnabled(add);
    m_captureInsertRadio->setEnabled(add);
    m_captureAppendRadio->setEnabled(add);
}

void PreferencesDialog::loadIcon()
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
    m_soundFileLabel->setText(path);
    m_soundFileButton->setText(
        m_soundFileButton->fontMetrics().elidedText(path, Qt::ElideMiddle, m_soundFileLabel->width()));
    m_soundFileButton->setToolTip(path == QLatin1String("...") ? QString() : path);
}

void PreferencesDialog::chooseSoundFile()
{
    const QString file = Prompts::openFileName(
        this, tr2("Play Sound:"), QString(), tr2("Sound files") + QStringLiteral(" (*.wav *.mp3)"));
    if (file.isEmpty())
        return;
    setChanged();
    showSoundFile(file);
}

void PreferencesDialog::playSound()
{
    // Once, as a trial; a reminder's alert loops it.
    if (!QFileInfo(m_soundFileLabel->text()).isFile())
        return;
    m_soundPlayed = true;
    AlertSound::play(m_soundFileLabel->text(), false);
}

void PreferencesDialog::showFloatColour()
{
    const int i = std::clamp(m_floatColourList->currentIndex(), 0, 3);
    m_floatColourButton->setStyleSheet(
        QStringLiteral("background-color: %1").arg(toQColor(m_floatColours[i]).name()));
    m_floatColourButton->setToolTip(colourToText(m_floatColours[i]));
}

void PreferencesDialog::chooseFloatColour()
{
    const int i = std::clamp(m_floatColourList->currentIndex(), 0, 3);
    const std::optional<QColor> c = StyleDialogs::chooseColour(this, toQColor(m_floatColours[i]));
    if (!c)
        return;
    m_floatColours[i] = fromQColor(*c);
    showFloatColour();
    showFloatPreview();
    setChanged();
}

void PreferencesDialog::chooseFloatFont()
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
        * (m_floatFontButton->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_floatFontButton)
            + m_floatFontButton->style()->pixelMetric(
                QStyle::PM_DefaultFrameWidth, nullptr, m_floatFontButton));
    const QString shown = m_floatFontButton->fontMetrics().elidedText(
        m_fontCaption, Qt::ElideRight, m_floatFontButton->width() - margins);
    m_floatFontButton->setText(shown);
    m_floatFontButton->setToolTip(shown == m_fontCaption ? QString() : m_fontCaption);
}

bool PreferencesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_floatFontButton && event->type() == QEvent::Resize)
        showFontCaption();
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::showFloatPreview()
{
    QPalette border = m_floatPreviewBorder->palette();
    border.setColor(QPalette::Window, toQColor(m_floatColours[3]));
    m_floatPreviewBorder->setPalette(border);
    m_floatPreviewBorder->setAutoFillBackground(true);
    m_floatPreviewGradient->setColor1(toQColor(m_floatColours[0]));
    m_floatPreviewGradient->setPlainColor(toQColor(m_floatColours[0]));
    m_floatPreviewGradient->setColor2(toQColor(m_floatColours[1]));
    QPalette title = m_floatPreviewTitle->palette();
    title.setColor(QPalette::Window, toQColor(m_floatColours[2]));
    title.setColor(QPalette::WindowText, toQColor(m_floatFontColour));
    m_floatPreviewTitle->setPalette(title);
    QFont bold = legibleFont(m_floatFont);
    bold.setBold(true);
    m_floatPreviewTitle->setFont(bold);
    const int titleHeight = std::max(m_floatFont.pointSize(), 6) + 10;
    m_floatPreviewTitle->setGeometry(0, 0, m_floatPreviewGradient->width(), titleHeight);
    m_floatPreviewText->setFont(legibleFont(m_floatFont));
    QPalette text = m_floatPreviewText->palette();
    text.setColor(QPalette::WindowText, toQColor(m_floatFontColour));
    m_floatPreviewText->setPalette(text);
    m_floatPreviewText->setGeometry(
        0, titleHeight, m_floatPreviewGradient->width(), m_floatPreviewGradient->height() - titleHeight);
}

void PreferencesDialog::fillClipNotes()
{
    const QString keep
        = m_captureNoteList->count() > 0 ? m_captureNoteList->currentText() : m_state->ClipNoteName;
    m_captureNoteList->clear();
    m_captureNoteList->addItems(m_host->clipboardNoteChoices());
    const int at = m_captureNoteList->findText(keep);
    m_captureNoteList->setCurrentIndex(at >= 0 ? at : 0);
    if (m_captureNoteList->count() == 0) {
        m_captureAskRadio->setChecked(true);
        setChanged();
    }
    updateCaptureControls();
}

void PreferencesDialog::showLanguageNote()
{
    const int i = m_languageList->currentIndex();
    const bool matches = i <= 0 || i > m_languages.size() || m_languages[i - 1].matchesVersion();
    m_versionNoteLabel->setVisible(!matches);
}

void PreferencesDialog::showPreferences()
{
    prepareToShow();
    exec();
}

void PreferencesDialog::prepareToShow()
{
    m_host->enableHotKey(false);
    readCapabilities();
    updateOpacityControls();
    m_languageIndex = languageListIndex(m_languages, m_host->chosenLanguageFile());
    m_languageList->setCurrentIndex(m_languageIndex);
    m_languagePicked = false;
    showLanguageNote();

    m_closedByOk = false;
    m_schemePage->showLook(m_host->currentSchemeIndex(), m_host->currentLook());
    m_floatColourList->setCurrentIndex(0);
    showFloatColour();

    m_loading = true;
    m_linkHighlightingCheck->setChecked(m_host->linkHighlightingOn());
    m_tabSizeSpin->setValue(clampTabStops(m_host->currentTabSize()));
    m_loading = false;
    m_visibleOnStartupCheck->setChecked(m_host->visibleOnStartup());
    m_settingsChanged = false;
    m_altTabAtShow = m_hideFromAltTabCheck->isChecked();
    // The capture note list is filled at every showing, so that an Apply
    // never writes the note away because the page was not looked at.
    fillClipNotes();
    m_settingsChanged = false;
    if (m_captureNoteList->count() == 0 && !m_state->ClipCaptureAsk)
        m_settingsChanged = true; // the choice falls back to asking
}

bool PreferencesDialog::writeSettings()
{
    const QString folder = m_host->preferencesFolder();
    const QString path = QDir(folder).filePath(QLatin1String(SettingsFileName));
    const QString inUse = tr2("The settings are in use, but they could not be saved:");
    // A file that could not be read is not written over: every other key of
    // it would be lost.
    QString error;
    const SchemeLook look = m_schemePage->look();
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

void PreferencesDialog::apply()
{
    if (!m_settingsChanged)
        return;
    const bool wasShown = m_host->hideForApply();
    // The drop shadows follow the state at once (preferencesApplied): no
    // restart is asked for.
    storeControls(*m_state);
    const bool saved = writeSettings();
    const SchemeLook look = m_schemePage->look();
    m_host->applyScheme(m_schemePage->schemeIndex(), look);
    m_host->preferencesApplied();
    m_host->setLinkHighlighting(m_linkHighlightingCheck->isChecked());
    m_host->setVisibleOnStartup(m_visibleOnStartupCheck->isChecked());
    m_host->setTrayIconPicture(m_customIconCheck->isChecked()
            ? customTrayIcon(m_iconPicture, m_transparentIconCheck->isChecked())
            : QIcon());
    m_host->applyEditorLook(look);
    m_host->applyHideScrollbars(m_hideScrollbarsCheck->isChecked());
    m_host->setTabSize(m_tabSizeSpin->value());
    if (m_hideFromAltTabCheck->isChecked() != m_altTabAtShow)
        m_host->setHiddenFromAltTab(m_hideFromAltTabCheck->isChecked());
    m_host->applyTrayIconVisibility();
    // A language the list does not show (it shows "English" then) stays
    // chosen unless the user picked an entry of the list.
    const int language = m_languageList->currentIndex();
    if (m_languagePicked)
        m_host->setLanguageFile(
            language > 0 && language <= m_languages.size() ? m_languages[language - 1].fileName : QString());
    else
        m_host->setLanguageFile(m_host->chosenLanguageFile());
    m_languagePicked = false;
    // What could not be written stays marked, so that OK or the next Apply
    // tries again.
    m_settingsChanged = !saved;
    // Applied is committed: the next Apply compares with it, and Cancel goes
    // back to it.
    m_altTabAtShow = m_hideFromAltTabCheck->isChecked();
    m_appliedIconPicture = m_iconPicture;
    m_appliedIconPictureNew = m_iconPictureNew;
    m_appliedFontCaption = m_fontCaption;
    m_host->restoreAfterApply(wasShown);
}

void PreferencesDialog::resetToDefaults()
{
    if (!Prompts::confirm(this, tr2("Are you sure that you want to reset all settings?")))
        return;
    PreferencesState p = *m_state;
    storeControls(p);
    p.resetToDefaults(m_alphaCapable, m_alphaCapable && m_shadowCapable);
    loadControls(p);
    m_visibleOnStartupCheck->setChecked(false);
    m_schemePage->chooseScheme(SchemeIndex::Sand);
    setChanged();
}

void PreferencesDialog::done(int result)
{
    finishClose();
    QDialog::done(result);
}

void PreferencesDialog::finishClose()
{
    if (m_soundPlayed) {
        AlertSound::stop();
        m_soundPlayed = false;
    }
    if (!m_closedByOk) {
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
