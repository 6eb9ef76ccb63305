#pragma once

#include "core/capture/capture_choices.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Clipboard Capture": where captured text goes — at the end or the
// beginning of an existing note, or into a new note.
class CaptureDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CaptureDialog(QWidget *parent = nullptr);

    // Fills the dialog: the targets and the remembered choices.
    void prepare(const QStringList &targets, const CaptureChoices &remembered);
    void setNewName(const QString &name);
    // What is chosen now; Note is the list's selection (empty when none).
    CaptureChoices choices() const;
    QString newName() const;
    // Focus on the list or on the name, whichever choice is selected.
    void focusChoice();
    void focusName();
    // OK runs this; the dialog closes only when it returns true.
    void setConfirm(std::function<bool()> confirm) { m_confirm = std::move(confirm); }

private:
    void confirmAndAccept();
    void choiceChanged();

    QLabel *m_headerText; // the header's words
    QRadioButton *m_existingNoteRadio; // an existing note
    QComboBox *m_noteCombo;
    QRadioButton *m_appendRadio; // add to the end
    QRadioButton *m_insertRadio; // insert at the beginning
    QRadioButton *m_newNoteRadio; // a new note
    QLineEdit *m_newNameEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QButtonGroup *m_where;
    QButtonGroup *m_place;
    std::function<bool()> m_confirm;
};
