/*
 * Builds the Language page: a combo box with "English" first and then each offered language, a red
 * note shown when the chosen file's version does not match, and a restart note that stays visible.
 * Combo index 0 is English and index i stands for m_languages[i - 1], a mapping that chosenFile
 * and showLanguageNote both rely on. offer fills the list before showChosen positions it;
 * showChosen clears the pick flag, while a user's activation sets it and emits changed.
 */
#include "gui/preferences/language_page.h"

#include "gui/common/translate.h"
#include "gui/preferences/preferences_page.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

LanguagePage::LanguagePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("languagePage"));
    m_languageList = named(new QComboBox, "languageList");
    m_versionNoteLabel
        = named(new QLabel(translatedCaption(
                    "<b>Note:</b> The version of this language file does not match the version of "
                    "Quillmere. Some phrases may not be translated correctly.")),
            "versionNoteLabel");
    m_restartNoteLabel
        = named(new QLabel(translatedCaption(
                    "<b>Note:</b> For the Language settings to take effect, Quillmere must be restarted.")),
            "restartNoteLabel");
    for (QLabel *l : { m_versionNoteLabel, m_restartNoteLabel }) {
        l->setTextFormat(Qt::RichText);
        l->setWordWrap(true);
    }
    QPalette red = m_versionNoteLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_versionNoteLabel->setPalette(red);
    auto *v = new QVBoxLayout(this);
    v->addWidget(named(new QLabel(translatedCaption("Select Language:")), "selectLanguageLabel"));
    v->addWidget(m_languageList);
    v->addWidget(m_versionNoteLabel);
    v->addWidget(m_restartNoteLabel);
    v->addStretch(1);

    // activated comes only from the user's choice, not from setCurrentIndex, so showChosen's
    // positioning neither marks a pick nor emits changed.
    connect(m_languageList, &QComboBox::activated, this, [this] {
        m_picked = true;
        emit changed();
        showLanguageNote();
    });
}

void LanguagePage::offer(const QList<LanguageEntry> &languages)
{
    m_languages = languages;
    m_languageList->addItem(translatedCaption("English"));
    for (const LanguageEntry &e : m_languages)
        m_languageList->addItem(e.language);
}

void LanguagePage::showChosen(const QString &fileName)
{
    m_languageList->setCurrentIndex(languageListIndex(m_languages, fileName));
    m_picked = false;
    showLanguageNote();
}

QString LanguagePage::chosenFile() const
{
    const int language = m_languageList->currentIndex();
    // Index 0 (English) and -1 (no entries) both give an empty string; index 2, for example, gives
    // m_languages[1].fileName.
    return language > 0 && language <= m_languages.size() ? m_languages[language - 1].fileName : QString();
}

void LanguagePage::showLanguageNote()
{
    const int i = m_languageList->currentIndex();
    // English, no selection and out-of-range indexes all count as matching, so the red note shows
    // only for a listed file made for another version.
    const bool matches = i <= 0 || i > m_languages.size() || m_languages[i - 1].matchesVersion();
    m_versionNoteLabel->setVisible(!matches);
}
