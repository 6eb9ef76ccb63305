#pragma once

#include "core/i18n/language_list.h"

#include <QWidget>

class QComboBox;
class QLabel;

// The "Language" page: the language files on offer, a note when one was made
// for another version, and that a new language takes effect at the next
// start.
class LanguagePage : public QWidget
{
    Q_OBJECT
public:
    explicit LanguagePage(QWidget *parent = nullptr);

    // The list: "English", then these.
    void offer(const QList<LanguageEntry> &languages);
    // The dialog is shown: the list at the file in use; nothing is picked.
    void showChosen(const QString &fileName);
    // Whether the user chose an entry of the list since the dialog was shown
    // or last applied; until then Apply keeps the language in use.
    bool picked() const { return m_picked; }
    void clearPick() { m_picked = false; }
    // The file of the entry chosen; empty for "English".
    QString chosenFile() const;

signals:
    // A change of the user's: the dialog marks its settings changed.
    void changed();

private:
    void showLanguageNote();

    QList<LanguageEntry> m_languages;
    bool m_picked = false;
    QComboBox *m_languageList;
    QLabel *m_versionNoteLabel, *m_restartNoteLabel;
};
