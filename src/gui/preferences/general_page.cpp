/*
 * Builds the page of start-up flags, tab size, hot key, notes folder and three further flags, and
 * maps them to and from PreferencesState. m_loading is raised while load and showWindowValues fill
 * widgets whose change signals would otherwise count as edits. Tab size and the visible-on-startup
 * flag are not in load or store; showWindowValues sets them and the getters read them back. The
 * getters do the same for link highlighting, which load and store also carry.
 */
#include "gui/preferences/general_page.h"

#include "core/settings/preferences_state.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/shortcut_text.h"
#include "gui/common/translate.h"
#include "gui/preferences/preferences_page.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

GeneralPage::GeneralPage(QWidget *parent)
    : PreferencesPage(parent)
{
    setObjectName(QStringLiteral("generalPage"));
    auto *startup = named(new QGroupBox(translatedCaption(" Startup Options: ")), "startupGroup");
    m_autostartCheck = checkBox("autostartCheck", "Autostart Quillmere on Windows Startup");
    m_splashCheck = checkBox("splashCheck", "Show Splash Screen at Quillmere Startup");
    m_visibleOnStartupCheck = checkBox("visibleOnStartupCheck", "Visible on Startup");
    auto *s = new QVBoxLayout(startup);
    s->addWidget(m_autostartCheck);
    s->addWidget(m_splashCheck);
    s->addWidget(m_visibleOnStartupCheck);
    m_tabSizeSpin = named(new QSpinBox, "tabSizeSpin");
    // The range is 0 to 90 px; values the program sets pass clampTabStops first.
    m_tabSizeSpin->setRange(0, 90);
    m_hotKeyEdit = named(new QKeySequenceEdit, "hotKeyEdit");
    m_linkHighlightingCheck = checkBox("linkHighlightingCheck", "Url-highlighting");
    m_hideFromAltTabCheck = checkBox("hideFromAltTabCheck", "Don't show Quillmere in the Alt-Tab list");
    m_strongLockCheck = checkBox("strongLockCheck", "Lock new notes with a strong key");
    m_notesFolderEdit = named(new QLineEdit, "notesFolderEdit");
    m_notesFolderEdit->setPlaceholderText(translatedCaption("Notes, beside the settings"));
    auto *browse = named(new QToolButton, "notesFolderBrowse");
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        // The dialog starts at the folder typed; on cancel it returns an empty string and the
        // field is left as it was.
        const QString chosen = QFileDialog::getExistingDirectory(
            this, translatedCaption("Notes folder"), m_notesFolderEdit->text());
        if (!chosen.isEmpty())
            m_notesFolderEdit->setText(QDir::toNativeSeparators(chosen));
    });
    auto *grid = new QGridLayout;
    grid->addWidget(named(new QLabel(translatedCaption("Tab Size (px):")), "tabSizeLabel"), 0, 0);
    grid->addWidget(m_tabSizeSpin, 0, 1);
    grid->addWidget(named(new QLabel(translatedCaption("Show on HotKey:")), "hotKeyLabel"), 1, 0);
    grid->addWidget(m_hotKeyEdit, 1, 1);
    grid->addWidget(named(new QLabel(translatedCaption("Notes folder:")), "notesFolderLabel"), 2, 0);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_notesFolderEdit, 1);
    folderRow->addWidget(browse);
    grid->addLayout(folderRow, 2, 1);
    auto *folderHint = named(new QLabel(translatedCaption(
                                 "A folder of your choice, such as one a sync program keeps equal on your "
                                 "computers. Quillmere uses it from its next start; no note is moved.")),
        "notesFolderHint");
    folderHint->setWordWrap(true);
    grid->addWidget(folderHint, 3, 0, 1, 2);
    auto *v = new QVBoxLayout(this);
    v->addWidget(startup);
    v->addLayout(grid);
    v->addWidget(m_linkHighlightingCheck);
    v->addWidget(m_hideFromAltTabCheck);
    v->addWidget(m_strongLockCheck);
    v->addStretch(1);

    watchClicks();
    // The text field and spin box signal values the program sets too; the flag raised by load and
    // showWindowValues keeps those from counting as edits.
    connect(m_notesFolderEdit, &QLineEdit::textChanged, this, &GeneralPage::changedUnlessLoading);
    connect(m_tabSizeSpin, &QSpinBox::valueChanged, this, &GeneralPage::changedUnlessLoading);
    connect(m_hotKeyEdit, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &seq) {
        if (m_loading)
            return;
        // One combination, as the hot key holds.
        if (seq.count() > 1) {
            // Signals are blocked so that setting the shortened sequence does not run this handler
            // again.
            const QSignalBlocker block(m_hotKeyEdit);
            m_hotKeyEdit->setKeySequence(QKeySequence(seq[0]));
        }
        emit changed();
    });
}

void GeneralPage::load(const PreferencesState &p)
{
    m_loading = true;
    m_autostartCheck->setChecked(p.AutoStart);
    m_splashCheck->setChecked(p.ShowSplash);
    m_linkHighlightingCheck->setChecked(p.Url);
    m_hideFromAltTabCheck->setChecked(p.HideFromAltTab);
    m_strongLockCheck->setChecked(p.StrongLock);
    m_notesFolderEdit->setText(p.NotesFolder);
    m_hotKeyEdit->setKeySequence(QKeySequence(shortcutToKeyCombination(p.HotKey)));
    // A stored 0 means no hot key, so the editor is emptied rather than showing what converting 0
    // gives.
    if (p.HotKey == 0)
        m_hotKeyEdit->clear();
    m_loading = false;
}

void GeneralPage::store(PreferencesState &p) const
{
    p.AutoStart = m_autostartCheck->isChecked();
    p.ShowSplash = m_splashCheck->isChecked();
    p.Url = m_linkHighlightingCheck->isChecked();
    p.HideFromAltTab = m_hideFromAltTabCheck->isChecked();
    p.StrongLock = m_strongLockCheck->isChecked();
    // Surrounding spaces are dropped; a field of only spaces is stored empty.
    p.NotesFolder = m_notesFolderEdit->text().trimmed();
    const QKeySequence seq = m_hotKeyEdit->keySequence();
    // An empty editor stores 0, meaning no hot key; otherwise only the first combination is
    // converted.
    p.HotKey = seq.isEmpty() ? 0 : shortcutFromKeyCombination(seq[0]);
}

void GeneralPage::showWindowValues(bool linkHighlighting, int tabSize, bool visibleOnStartup)
{
    // The flag keeps the spin box's valueChanged from counting as an edit; the visible-on-startup
    // box is set after the flag is lowered.
    m_loading = true;
    m_linkHighlightingCheck->setChecked(linkHighlighting);
    // The value is clamped to the tab-size range, and the spin box itself also holds values to
    // 0..90.
    m_tabSizeSpin->setValue(clampTabStops(tabSize));
    m_loading = false;
    m_visibleOnStartupCheck->setChecked(visibleOnStartup);
}

void GeneralPage::setVisibleOnStartup(bool on)
{
    m_visibleOnStartupCheck->setChecked(on);
}

// These getters read the widgets as they stand, not PreferencesState.
bool GeneralPage::linkHighlighting() const
{
    return m_linkHighlightingCheck->isChecked();
}

bool GeneralPage::visibleOnStartup() const
{
    return m_visibleOnStartupCheck->isChecked();
}

int GeneralPage::tabSize() const
{
    return m_tabSizeSpin->value();
}

bool GeneralPage::hiddenFromAltTab() const
{
    return m_hideFromAltTabCheck->isChecked();
}
