#pragma once

#include "gui/common/translate.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;
struct PreferencesState;

// A caption of the dialog, translated ("&&" shows one ampersand).
inline QString translatedCaption(const char *text)
{
    return translateCaption(QString::fromUtf8(text));
}

// The widget, given the object name tests and translation find it by.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// One page of the Preferences dialog whose controls edit keys of the
// preferences state: load() shows the state, store() writes the controls
// back. The dialog calls them for every page, in the tree's order.
class PreferencesPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void load(const PreferencesState &p) = 0;
    virtual void store(PreferencesState &p) const = 0;

signals:
    // A change of the user's: the dialog marks its settings changed.
    void changed();

protected:
    // A box and a round button with their translated caption and object name.
    static QCheckBox *checkBox(const char *name, const char *caption);
    static QRadioButton *radio(const char *name, const char *caption);
    // A click on any box or round button of the page is the user's change.
    void watchClicks();
    // A change that the program's own setting of a value also signals
    // (sliders, the spin box, the hot key) counts only outside load().
    void changedUnlessLoading()
    {
        if (!m_loading)
            emit changed();
    }

    bool m_loading = false;
};
