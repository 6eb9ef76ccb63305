#pragma once

#include "core/editor/text_search.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The small modeless find dialog, or with a replacement field the replace
// dialog, over the notes editor. It only collects what to do; FindReplace
// does the searching.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind
    {
        Find,
        Replace
    };
    FindDialog(Kind kind, QWidget *parent);

    Kind kind() const { return m_kind; }
    QString findText() const;
    void setFindText(const QString &text);
    QString replaceText() const;
    void setReplaceText(const QString &text);
    // Replacing always searches down.
    FindOptions options() const;
    void setOptions(const FindOptions &options);

    // The keyboard to the search text, selected, to be typed over.
    void focusFindText();

signals:
    void findNextClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    friend struct FindDialogInside;

    Kind m_kind;
    QLineEdit *m_findEdit;
    QLineEdit *m_replaceEdit = nullptr;
    QCheckBox *m_wholeWordCheck, *m_matchCaseCheck;
    QRadioButton *m_upRadio = nullptr, *m_downRadio = nullptr;
    QPushButton *m_findNextButton, *m_replaceButton = nullptr, *m_replaceAllButton = nullptr, *m_cancelButton;
};
