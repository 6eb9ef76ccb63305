#pragma once

#include <QDialog>

#include <functional>

class DialogHeader;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Lock Note: asks for the password (and, if the user likes, its
// confirmation) that the note set by setNoteName is to be locked with.
class LockNoteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LockNoteDialog(QWidget *parent = nullptr);
    // A dialog still open when the program ends (on a signal) never saw done().
    ~LockNoteDialog() override;

    // Saves the editor to the note and locks it with the password, in the
    // strong format or the compatible one (the notes window's part). The
    // dialog closes afterwards, whatever came of it: the window then shows
    // the note as its files are.
    std::function<void(const QString &name, const QString &password, bool strong)> lockNote;

    void setNoteName(const QString &name) { m_noteName = name; }
    // How "Lock with a strong key" starts at the next showing: the
    // Preferences default, or the format the note was locked in before.
    void setStrongByDefault(bool strong) { m_strongByDefault = strong; }

protected:
    void showEvent(QShowEvent *e) override;
    // Every way out wipes what was typed.
    void done(int result) override;

private:
    void updateLockButton();
    void lockWithPassword();

    QString m_noteName;
    DialogHeader *m_header;
    QLineEdit *m_passwordEdit;
    QLineEdit *m_confirmationEdit;
    QCheckBox *m_strongCheck;
    bool m_strongByDefault = false;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
