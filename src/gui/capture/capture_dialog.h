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
    void Ask(const QStringList &targets, const CaptureChoices &remembered);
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
    void ButtonOKClick();
    void choiceChanged();

    QLabel *Label1;
    QRadioButton *RadioButton1; // an existing note
    QComboBox *ComboBox1;
    QRadioButton *RadioButton3; // add to the end
    QRadioButton *RadioButton2; // insert at the beginning
    QRadioButton *RadioButton4; // a new note
    QLineEdit *Edit1;
    QPushButton *ButtonOK;
    QPushButton *Button2;
    QButtonGroup *m_where;
    QButtonGroup *m_place;
    std::function<bool()> m_confirm;
};
