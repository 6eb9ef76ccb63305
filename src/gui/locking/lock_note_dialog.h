#pragma once

#include <QDialog>

#include <functional>

class DialogHeader;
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

    // Saves the editor to the note and locks it with the password (the notes
    // window's part). The dialog closes afterwards, whatever came of it: the
    // window then shows the note as its files are.
    std::function<void(const QString &name, const QString &password)> lockNote;

    void setNoteName(const QString &name) { m_noteName = name; }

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
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
