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

    QLineEdit *FindEdit;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *WholeWord, *MatchCase;
    QRadioButton *Up = nullptr, *Down = nullptr;
    QPushButton *FindNext, *Replace = nullptr, *ReplaceAll = nullptr, *Cancel;

signals:
    void findNextClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    Kind m_kind;
};
