/*
 * Asks for a password, an optional matching confirmation and the strong-key choice, then passes
 * them with the note's name to lockNote and closes. Both edits are wiped when the dialog is shown,
 * when it ends by any path through done(), and when it is destroyed, so typed text never carries
 * over from one showing to the next.
 */
#include "gui/locking/lock_note_dialog.h"

#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/locking/password_edit.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LockNoteDialog::LockNoteDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LockNoteDialog"));
    setWindowFlags(fixedDialogFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(translateText(QStringLiteral("Lock Note")));
    m_header = new DialogHeader(QStyle::SP_DialogSaveButton, this);
    m_header->text()->setText(translateText(QStringLiteral(
        "Locks the Note with a strong encryption algorithm, making it unreadable for others.")));
    m_header->setMinimumHeight(63);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    m_passwordEdit
        = addPasswordEdit(this, body, translateCaption(QStringLiteral("Password:")), "passwordEdit");
    m_confirmationEdit = addPasswordEdit(this, body,
        translateCaption(QStringLiteral("Confirm: (Optional, but Recommended)")), "confirmationEdit");
    // Only the password enables Lock Note; the confirmation is checked on click.
    connect(m_passwordEdit, &QLineEdit::textChanged, this, &LockNoteDialog::updateLockButton);
    // Argon2id and AES-256-GCM; such a note opens only in this program.
    m_strongCheck = new QCheckBox(translateCaption(QStringLiteral("Lock with a strong key")), this);
    m_strongCheck->setObjectName(QStringLiteral("strongLockCheck"));
    body->addWidget(m_strongCheck);

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_okButton = buttons.ok;
    m_okButton->setText(translateCaption(QStringLiteral("Lock Note")));
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &LockNoteDialog::lockWithPassword);
    body->addLayout(buttons.layout);

    QVBoxLayout *outer = layOutUnderHeader(this, m_header, body);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_header->setMinimumWidth(300);
    translateWindow(this);
}

LockNoteDialog::~LockNoteDialog()
{
    wipeEdit(m_passwordEdit);
    wipeEdit(m_confirmationEdit);
}

void LockNoteDialog::showEvent(QShowEvent *e)
{
    // Each showing starts blank, with Lock Note disabled until something is typed and the strong
    // check reset from setStrongByDefault.
    wipeEdit(m_passwordEdit);
    wipeEdit(m_confirmationEdit);
    m_okButton->setEnabled(false);
    m_strongCheck->setChecked(m_strongByDefault);
    m_passwordEdit->setFocus();
    QDialog::showEvent(e);
}

void LockNoteDialog::done(int result)
{
    // Accept, reject and closing all end here, so the typed text is wiped before the dialog goes.
    wipeEdit(m_passwordEdit);
    wipeEdit(m_confirmationEdit);
    QDialog::done(result);
}

void LockNoteDialog::updateLockButton()
{
    m_okButton->setEnabled(!m_passwordEdit->text().isEmpty());
}

void LockNoteDialog::lockWithPassword()
{
    // An empty password is never submitted, whatever calls this.
    if (m_passwordEdit->text().isEmpty())
        return;
    // An empty confirmation is the user's choice to skip it.
    if (!m_confirmationEdit->text().isEmpty() && m_confirmationEdit->text() != m_passwordEdit->text()) {
        Prompts::error(this, translateText(QStringLiteral("The two passwords do not match!")));
        m_passwordEdit->setFocus();
        m_passwordEdit->selectAll();
        return;
    }
    // This copy shares the edit's buffer, which done() wipes.
    const QString password = m_passwordEdit->text();
    // With no lockNote set, OK still closes the dialog without locking.
    if (lockNote)
        lockNote(m_noteName, password, m_strongCheck->isChecked());
    accept();
}
