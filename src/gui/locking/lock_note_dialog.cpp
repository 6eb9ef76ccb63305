#include "gui/locking/lock_note_dialog.h"

#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/locking/password_edit.h"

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
    setWindowTitle(TranslateText(QStringLiteral("Lock Note")));
    Header = new DialogHeader(QStyle::SP_DialogSaveButton, this);
    Header->text()->setText(TranslateText(QStringLiteral(
        "Locks the Note with a strong encryption algorithm, making it unreadable for others.")));
    Header->setMinimumHeight(63);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    LabeledEdit1 = addPasswordEdit(this, body, TranslateStr(QStringLiteral("Password:")), "LabeledEdit1");
    LabeledEdit2 = addPasswordEdit(
        this, body, TranslateStr(QStringLiteral("Confirm: (Optional, but Recommended)")), "LabeledEdit2");
    connect(LabeledEdit1, &QLineEdit::textChanged, this, &LockNoteDialog::LabeledEdit1Change);

    const OkCancelRow buttons = makeOkCancelRow(this);
    Button1 = buttons.ok;
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(TranslateStr(QStringLiteral("Lock Note")));
    Button2 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, &LockNoteDialog::Button1Click);
    body->addLayout(buttons.layout);

    QVBoxLayout *outer = layOutUnderHeader(this, Header, body);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Header->setMinimumWidth(300);
    TranslateForm(this);
}

LockNoteDialog::~LockNoteDialog()
{
    wipeEdit(LabeledEdit1);
    wipeEdit(LabeledEdit2);
}

void LockNoteDialog::showEvent(QShowEvent *e)
{
    wipeEdit(LabeledEdit1);
    wipeEdit(LabeledEdit2);
    Button1->setEnabled(false);
    LabeledEdit1->setFocus();
    QDialog::showEvent(e);
}

void LockNoteDialog::done(int result)
{
    wipeEdit(LabeledEdit1);
    wipeEdit(LabeledEdit2);
    QDialog::done(result);
}

void LockNoteDialog::LabeledEdit1Change()
{
    Button1->setEnabled(!LabeledEdit1->text().isEmpty());
}

void LockNoteDialog::Button1Click()
{
    // An empty password is never submitted, whatever calls this.
    if (LabeledEdit1->text().isEmpty())
        return;
    // An empty confirmation is the user's choice to skip it.
    if (!LabeledEdit2->text().isEmpty() && LabeledEdit2->text() != LabeledEdit1->text()) {
        Prompts::error(this, TranslateText(QStringLiteral("The two passwords do not match!")));
        LabeledEdit1->setFocus();
        LabeledEdit1->selectAll();
        return;
    }
    // This copy shares the edit's buffer, which done() wipes.
    const QString password = LabeledEdit1->text();
    if (lockNote)
        lockNote(NoteName, password);
    accept();
}
