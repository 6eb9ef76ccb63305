#pragma once

#include "core/locking/locked_note_file.h"

#include <QDialog>

#include <functional>

class DialogHeader;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Unlock Note: asks for the password of the locked note set by setNoteName, and
// whether the note is to be locked again when it is next saved.
class UnlockNoteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UnlockNoteDialog(QWidget *parent = nullptr);
    // A dialog still open when the program ends (on a signal) never saw done().
    ~UnlockNoteDialog() override;

    // Unlocks the note with the password and shows it; autolock: remember
    // the password so that the next save locks the note again.
    std::function<CipherResult(const QString &name, const QString &password, bool autolock)> unlockNote;

    void setNoteName(const QString &name) { m_noteName = name; }

protected:
    void showEvent(QShowEvent *e) override;
    // Every way out wipes what was typed.
    void done(int result) override;

private:
    void updateUnlockButton();
    void unlockWithPassword();
    void retryPassword();

    QString m_noteName;
    DialogHeader *m_header;
    QLineEdit *m_passwordEdit;
    QCheckBox *m_autolockCheck;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
