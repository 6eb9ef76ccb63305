#pragma once

#include "gui/preferences/preferences_page.h"

class QCheckBox;
class QLineEdit;
class QKeySequenceEdit;
class QSpinBox;

// The "Misc." page: start-up, the tab size, the hot key, link highlighting
// the Alt-Tab list and the format new locks use.
class GeneralPage : public PreferencesPage
{
    Q_OBJECT
public:
    explicit GeneralPage(QWidget *parent = nullptr);

    void load(const PreferencesState &p) override;
    void store(PreferencesState &p) const override;

    // What the notes window holds rather than the state, read at every
    // showing.
    void showWindowValues(bool linkHighlighting, int tabSize, bool visibleOnStartup);
    void setVisibleOnStartup(bool on);
    bool linkHighlighting() const;
    bool visibleOnStartup() const;
    int tabSize() const;
    bool hiddenFromAltTab() const;

private:
    QCheckBox *m_autostartCheck;
    QCheckBox *m_splashCheck;
    QCheckBox *m_visibleOnStartupCheck;
    QSpinBox *m_tabSizeSpin;
    QKeySequenceEdit *m_hotKeyEdit;
    QCheckBox *m_linkHighlightingCheck;
    QCheckBox *m_hideFromAltTabCheck;
    QCheckBox *m_strongLockCheck;
    QLineEdit *m_notesFolderEdit;
};
