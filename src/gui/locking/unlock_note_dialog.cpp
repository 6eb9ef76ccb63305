/*
 * Asks for a locked note's password and the autolock choice and passes them to unlockNote. Only an
 * Ok result closes the dialog. Every failure shows its message and keeps the dialog open with the
 * password selected for another try. The edit is wiped on each showing, on every close through
 * done(), and on destruction.
 */
#include "gui/locking/unlock_note_dialog.h"

#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/locking/password_edit.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

UnlockNoteDialog::UnlockNoteDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UnlockNoteDialog"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(translateText(QStringLiteral("Unlock Note")));
    m_header = new DialogHeader(QStyle::SP_DialogOpenButton, this);
    m_header->text()->setText(
        translateText(QStringLiteral("Unlock the Note using the password it was locked with.")));
    m_header->setMinimumHeight(63);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    m_passwordEdit
        = addPasswordEdit(this, body, translateCaption(QStringLiteral("Password:")), "passwordEdit");
    // Unlock Note is enabled only while the password edit holds text.
    connect(m_passwordEdit, &QLineEdit::textChanged, this, &UnlockNoteDialog::updateUnlockButton);
    // Checked at start; then it keeps the user's last choice while the program runs.
    m_autolockCheck
        = new QCheckBox(translateCaption(QStringLiteral("Autolock this Note (Recommended)")), this);
    m_autolockCheck->setObjectName(QStringLiteral("autolockCheck"));
    m_autolockCheck->setChecked(true);
    body->addWidget(m_autolockCheck);

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_okButton = buttons.ok;
    m_okButton->setText(translateCaption(QStringLiteral("Unlock Note")));
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &UnlockNoteDialog::unlockWithPassword);
    body->addLayout(buttons.layout);

    QVBoxLayout *outer = layOutUnderHeader(this, m_header, body);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_header->setMinimumWidth(300);
    translateWindow(this);
}

UnlockNoteDialog::~UnlockNoteDialog()
{
    wipeEdit(m_passwordEdit);
}

void UnlockNoteDialog::showEvent(QShowEvent *e)
{
    // Each showing starts blank, with Unlock Note disabled; the autolock check is not reset here.
    wipeEdit(m_passwordEdit);
    m_okButton->setEnabled(false);
    m_passwordEdit->setFocus();
    QDialog::showEvent(e);
}

void UnlockNoteDialog::done(int result)
{
    // Accept, reject and closing all pass through here, so the password is wiped whichever way the
    // dialog ends.
    wipeEdit(m_passwordEdit);
    QDialog::done(result);
}

void UnlockNoteDialog::updateUnlockButton()
{
    m_okButton->setEnabled(!m_passwordEdit->text().isEmpty());
}

// Focus and a full selection let the next keystrokes replace the rejected password.
void UnlockNoteDialog::retryPassword()
{
    m_passwordEdit->setFocus();
    m_passwordEdit->selectAll();
}

void UnlockNoteDialog::unlockWithPassword()
{
    // An empty password is never submitted, whatever calls this.
    if (m_passwordEdit->text().isEmpty() || !unlockNote)
        return;
    // This copy shares the edit's buffer, which done() wipes; the edit keeps
    // it until then, so that a wrong password can be selected and retyped.
    const QString password = m_passwordEdit->text();
    // This is reached only with text typed and unlockNote set; the host's status alone decides
    // whether the dialog closes below.
    const CipherResult result = unlockNote(m_noteName, password, m_autolockCheck->isChecked());
    switch (result.status) {
    case CipherStatus::Ok:
        accept();
        return;
    // A wrong password and a damaged file both keep the typed password, so it can be checked or
    // retyped.
    case CipherStatus::WrongPassword:
        Prompts::error(this, translateText(QStringLiteral("The Password is incorrect.")));
        retryPassword();
        return;
    case CipherStatus::Damaged:
        Prompts::error(this, translateText(QStringLiteral("The locked note is damaged.")));
        retryPassword();
        return;
    // Failed adds the host's error text on its own line under the general message.
    case CipherStatus::Failed:
        Prompts::error(this,
            translateText(QStringLiteral("An error occurred while trying to decrypt the Note"))
                + QLatin1Char('\n') + result.error);
        retryPassword();
        return;
    }
}
