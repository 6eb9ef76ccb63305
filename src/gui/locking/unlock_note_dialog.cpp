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
    setWindowTitle(TranslateText(QStringLiteral("Unlock Note")));
    Header = new DialogHeader(QStyle::SP_DialogOpenButton, this);
    Header->text()->setText(
        TranslateText(QStringLiteral("Unlock the Note using the password it was locked with.")));
    Header->setMinimumHeight(63);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    LabeledEdit1 = addPasswordEdit(this, body, TranslateStr(QStringLiteral("Password:")), "LabeledEdit1");
    connect(LabeledEdit1, &QLineEdit::textChanged, this, &UnlockNoteDialog::LabeledEdit1Change);
    // Checked at start; then it keeps the user's last choice while the program runs.
    CheckBox1 = new QCheckBox(TranslateStr(QStringLiteral("Autolock this Note (Recommended)")), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    body->addWidget(CheckBox1);

    const OkCancelRow buttons = makeOkCancelRow(this);
    Button1 = buttons.ok;
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(TranslateStr(QStringLiteral("Unlock Note")));
    Button2 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, &UnlockNoteDialog::Button1Click);
    body->addLayout(buttons.layout);

    QVBoxLayout *outer = layOutUnderHeader(this, Header, body);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Header->setMinimumWidth(300);
    TranslateForm(this);
}

UnlockNoteDialog::~UnlockNoteDialog()
{
    wipeEdit(LabeledEdit1);
}

void UnlockNoteDialog::showEvent(QShowEvent *e)
{
    wipeEdit(LabeledEdit1);
    Button1->setEnabled(false);
    LabeledEdit1->setFocus();
    QDialog::showEvent(e);
}

void UnlockNoteDialog::done(int result)
{
    wipeEdit(LabeledEdit1);
    QDialog::done(result);
}

void UnlockNoteDialog::LabeledEdit1Change()
{
    Button1->setEnabled(!LabeledEdit1->text().isEmpty());
}

void UnlockNoteDialog::retryPassword()
{
    LabeledEdit1->setFocus();
    LabeledEdit1->selectAll();
}

void UnlockNoteDialog::Button1Click()
{
    // An empty password is never submitted, whatever calls this.
    if (LabeledEdit1->text().isEmpty() || !unlockNote)
        return;
    // This copy shares the edit's buffer, which done() wipes; the edit keeps
    // it until then, so that a wrong password can be selected and retyped.
    const QString password = LabeledEdit1->text();
    const CipherResult result = unlockNote(NoteName, password, CheckBox1->isChecked());
    switch (result.status) {
    case CipherStatus::Ok:
        accept();
        return;
    case CipherStatus::WrongPassword:
        Prompts::error(this, TranslateText(QStringLiteral("The Password is incorrect.")));
        retryPassword();
        return;
    case CipherStatus::Failed:
        Prompts::error(this,
            TranslateText(QStringLiteral("An error occurred while trying to decrypt the Note"))
                + QLatin1Char('\n') + result.error);
        retryPassword();
        return;
    }
}
