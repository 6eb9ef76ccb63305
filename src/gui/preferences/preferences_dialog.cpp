#include "gui/preferences/preferences_dialog.h"

#include "core/i18n/language_list.h"
#include "core/ini/ini_file.h"
#include "core/settings/preferences_state.h"
#include "core/settings/settings_file.h"
#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/preferences/capture_page.h"
#include "gui/preferences/custom_icon.h"
#include "gui/preferences/floating_defaults_page.h"
#include "gui/preferences/general_page.h"
#include "gui/preferences/hot_spot_page.h"
#include "gui/preferences/language_page.h"
#include "gui/preferences/preferences_host.h"
#include "gui/preferences/preferences_page.h"
#include "gui/preferences/reminders_page.h"
#include "gui/preferences/scheme_page.h"
#include "gui/preferences/tray_icon_page.h"
#include "gui/preferences/window_effects_page.h"
#include "platform/platform.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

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
    HotSpot = 7,
    Capture = 8,
    Language = 9
};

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
    QString title = translatedCaption("Preferences...");
    title.chop(3);
    setWindowTitle(title);

    m_header = new DialogHeader(QStyle::SP_FileDialogDetailedView, this);
    m_header->text()->setText(translatedCaption(
        "Customize Quillmere to fit your needs. When you are done, press OK to save your settings."));
    m_header->setMinimumHeight(63);

    m_pageTree = named(new QTreeWidget(this), "pageTree");
    m_pageTree->setHeaderHidden(true);
    m_pageTree->setRootIsDecorated(false);
    m_pageTree->setItemsExpandable(false);
    m_pageTree->setIndentation(12);
    m_pages = named(new QStackedWidget(this), "pages");
    buildPages();
    readCapabilities();

    m_defaultButton = named(new QPushButton(translatedCaption("Default"), this), "defaultButton");
    m_okButton = named(new QPushButton(translatedCaption("OK"), this), "okButton");
    m_cancelButton = named(new QPushButton(translatedCaption("Cancel"), this), "cancelButton");
    m_applyButton = named(new QPushButton(translatedCaption("Apply"), this), "applyButton");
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
    addTreeItems();

    // The languages on offer: the program folder's, then the shipped ones.
    const QString folder = m_host->preferencesFolder();
    m_languagePage->offer(listLanguages(languageFolders(folder)));
    m_trayIconPage->readStoredPicture(QDir(folder).filePath(QLatin1String(CustomIconFileName)));

    loadControls(*m_state);
    watchChanges();
    fitToCaptions();
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::buildPages()
{
    auto *placeholder = new QLabel(translatedCaption("Select an Item to the left"));
    placeholder->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(placeholder);
    m_generalPage = new GeneralPage;
    m_schemePage = new SchemePage;
    m_windowEffectsPage = new WindowEffectsPage;
    m_trayIconPage = new TrayIconPage;
    m_floatingDefaultsPage = new FloatingDefaultsPage;
    m_remindersPage = new RemindersPage;
    m_hotSpotPage = new HotSpotPage;
    m_capturePage = new CapturePage;
    m_languagePage = new LanguagePage;
    for (QWidget *page :
        std::initializer_list<QWidget *> { m_generalPage, m_schemePage, m_windowEffectsPage, m_trayIconPage,
            m_floatingDefaultsPage, m_remindersPage, m_hotSpotPage, m_capturePage, m_languagePage })
        m_pages->addWidget(page);
    m_statePages = { m_generalPage, m_windowEffectsPage, m_trayIconPage, m_floatingDefaultsPage,
        m_remindersPage, m_hotSpotPage, m_capturePage };
}

void PreferencesDialog::addTreeItems()
{
    // Each item carries its page.
    auto addItem = [this](QTreeWidgetItem *parentItem, const char *caption, int page) {
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_pageTree);
        item->setText(0, translatedCaption(caption));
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
    addItem(nullptr, "Hot Spot", HotSpot);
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

void PreferencesDialog::watchChanges()
{
    // A click or choice of the user's marks the settings changed; a value
    // the program sets does not.
    for (PreferencesPage *page : std::as_const(m_statePages))
        connect(page, &PreferencesPage::changed, this, &PreferencesDialog::setChanged);
    connect(m_schemePage, &SchemePage::changed, this, &PreferencesDialog::setChanged);
    connect(m_languagePage, &LanguagePage::changed, this, &PreferencesDialog::setChanged);
}

void PreferencesDialog::loadControls(const PreferencesState &p)
{
    for (PreferencesPage *page : std::as_const(m_statePages))
        page->load(p);
}

void PreferencesDialog::storeControls(PreferencesState &p) const
{
    for (const PreferencesPage *page : m_statePages)
        page->store(p);
}

void PreferencesDialog::readCapabilities()
{
    // Opacity and drop shadows need a compositor on X11, which may come and
    // go: asked again at every showing. The shadow is drawn by the same
    // means as the opacity.
    m_alphaCapable = m_platform ? m_platform->canAlpha() : true;
    m_shadowCapable = m_alphaCapable;
    m_windowEffectsPage->setCapabilities(m_alphaCapable, m_shadowCapable);
    m_floatingDefaultsPage->setOpacityCapable(m_alphaCapable);
}

bool PreferencesDialog::hasIconPicture() const
{
    return m_trayIconPage->hasPicture();
}

void PreferencesDialog::fillClipNotes()
{
    m_capturePage->fillNotes(m_host->clipboardNoteChoices(), m_state->ClipNoteName);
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
    m_languagePage->showChosen(m_host->chosenLanguageFile());

    m_closedByOk = false;
    m_schemePage->showLook(m_host->currentSchemeIndex(), m_host->currentLook());
    m_floatingDefaultsPage->showFirstColour();

    m_generalPage->showWindowValues(
        m_host->linkHighlightingOn(), m_host->currentTabSize(), m_host->visibleOnStartup());
    m_settingsChanged = false;
    m_altTabAtShow = m_generalPage->hiddenFromAltTab();
    // The capture note list is filled at every showing, so that an Apply
    // never writes the note away because the page was not looked at.
    fillClipNotes();
    m_settingsChanged = false;
    if (!m_capturePage->hasNotes() && !m_state->ClipCaptureAsk)
        m_settingsChanged = true; // the choice falls back to asking
}

bool PreferencesDialog::writeSettings()
{
    const QString folder = m_host->preferencesFolder();
    const QString path = QDir(folder).filePath(QLatin1String(SettingsFileName));
    const QString inUse = translatedCaption("The settings are in use, but they could not be saved:");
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
    if (!m_trayIconPage->savePictureIfNew(QDir(folder).filePath(QLatin1String(CustomIconFileName)), &error)) {
        Prompts::error(this, error);
        return false;
    }
    return true;
}

bool PreferencesDialog::saveAppliedIcon(QString *error)
{
    const QString folder = m_host->preferencesFolder();
    return m_trayIconPage->saveAppliedPictureIfNew(
        QDir(folder).filePath(QLatin1String(CustomIconFileName)), error);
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
    m_host->setLinkHighlighting(m_generalPage->linkHighlighting());
    m_host->setVisibleOnStartup(m_generalPage->visibleOnStartup());
    m_host->setTrayIconPicture(m_trayIconPage->trayIcon());
    m_host->applyEditorLook(look);
    m_host->applyHideScrollbars(m_windowEffectsPage->hideScrollbars());
    m_host->setTabSize(m_generalPage->tabSize());
    if (m_generalPage->hiddenFromAltTab() != m_altTabAtShow)
        m_host->setHiddenFromAltTab(m_generalPage->hiddenFromAltTab());
    m_host->applyTrayIconVisibility();
    // A language the list does not show (it shows "English" then) stays
    // chosen unless the user picked an entry of the list.
    if (m_languagePage->picked())
        m_host->setLanguageFile(m_languagePage->chosenFile());
    else
        m_host->setLanguageFile(m_host->chosenLanguageFile());
    m_languagePage->clearPick();
    // What could not be written stays marked, so that OK or the next Apply
    // tries again.
    m_settingsChanged = !saved;
    // Applied is committed: the next Apply compares with it, and Cancel goes
    // back to it.
    m_altTabAtShow = m_generalPage->hiddenFromAltTab();
    m_trayIconPage->commitApplied();
    m_floatingDefaultsPage->commitApplied();
    m_host->restoreAfterApply(wasShown);
}

void PreferencesDialog::resetToDefaults()
{
    if (!Prompts::confirm(this, translatedCaption("Are you sure that you want to reset all settings?")))
        return;
    PreferencesState p = *m_state;
    storeControls(p);
    p.resetToDefaults(m_alphaCapable, m_alphaCapable && m_shadowCapable);
    loadControls(p);
    m_generalPage->setVisibleOnStartup(false);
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
    m_remindersPage->stopSound();
    if (!m_closedByOk) {
        // What changed since the last Apply is dropped; what Apply put in
        // use stays, in the controls as in the state the close writes.
        m_trayIconPage->revertToApplied();
        m_floatingDefaultsPage->revertToApplied();
        loadControls(*m_state);
    }
    m_host->enableHotKey(true);
}
