#include "gui/preferences/preferences_page.h"

#include "gui/common/translate.h"

#include <QCheckBox>
#include <QRadioButton>

QCheckBox *PreferencesPage::checkBox(const char *name, const char *caption)
{
    return named(new QCheckBox(translatedCaption(caption)), name);
}

QRadioButton *PreferencesPage::radio(const char *name, const char *caption)
{
    return named(new QRadioButton(translatedCaption(caption)), name);
}

void PreferencesPage::watchClicks()
{
    // clicked comes from the user only: a value the program sets is no change.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            connect(b, &QAbstractButton::clicked, this, &PreferencesPage::changed);
}
