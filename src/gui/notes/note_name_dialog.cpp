#include "gui/notes/note_name_dialog.h"

#include "core/notes/note_names.h"
#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NoteNameDialog::NoteNameDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NoteNameDialog"));
    setWindowFlags(fixedDialogFlags());
    Header = new DialogHeader(QStyle::SP_FileDialogNewFolder, this);
    Header->setMinimumHeight(63);

    EditLabel = new QLabel(this);
    LabeledEdit1 = new QLineEdit(this);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    EditLabel->setBuddy(LabeledEdit1);

    CheckBox1 = new QCheckBox(TranslateStr(QStringLiteral("Create a To-Do-list")), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Image3 = new QLabel(this);
    Image3->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));

    const OkCancelRow buttons = makeOkCancelRow(this);
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, &NoteNameDialog::Button1Click);

    auto *todo = new QHBoxLayout;
    todo->addWidget(Image3);
    todo->addWidget(CheckBox1, 1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    body->addWidget(EditLabel);
    body->addWidget(LabeledEdit1);
    body->addLayout(todo);
    body->addLayout(buttons.layout);
    QVBoxLayout *outer = layOutUnderHeader(this, Header, body);
    // The dialog is as tall as what it shows: renaming hides the to-do
    // check box and leaves no gap where it was.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Header->setMinimumWidth(268);
    TranslateForm(this);
}

void NoteNameDialog::prepareNew(const QString &caption, const QString &proposedName)
{
    DialogMode = Mode::New;
    setWindowTitle(caption);
    Header->text()->setText(
        TranslateText(QStringLiteral("Choose a name for the new Note, and press OK to create it.")));
    EditLabel->setText(TranslateStr(QStringLiteral("Note Name:")));
    Header->picture()->show();
    LabeledEdit1->setText(proposedName);
}

void NoteNameDialog::prepareRename(const QString &name, int index)
{
    DialogMode = Mode::Rename;
    setWindowTitle(TranslateText(QStringLiteral("Rename Note")));
    Header->text()->setText(
        TranslateText(QStringLiteral("Choose a new name for the Note, and press OK to rename it.")));
    EditLabel->setText(TranslateStr(QStringLiteral("Note Name:")));
    Header->picture()->show();
    LabeledEdit1->setText(name);
    OldName = name;
    RenameIndex = index;
}

void NoteNameDialog::showEvent(QShowEvent *e)
{
    const bool isNew = DialogMode == Mode::New;
    CheckBox1->setVisible(isNew);
    Image3->setVisible(isNew);
    CheckBox1->setChecked(false);
    adjustSize();
    LabeledEdit1->setFocus();
    LabeledEdit1->selectAll();
    QDialog::showEvent(e);
}

void NoteNameDialog::Button1Click()
{
    const QString name = LabeledEdit1->text();
    if (!hasOnlyAllowedNameCharacters(name)) {
        QStringList chars;
        for (const QChar c : forbiddenNoteNameCharacters())
            chars << QString(c);
        Prompts::error(this,
            TranslateText(QStringLiteral("A Note name cannot contain any of the following characters:"))
                + QStringLiteral("\n\r") + chars.join(QLatin1Char(' ')));
        LabeledEdit1->setFocus();
        return;
    }
    const bool done = DialogMode == Mode::New ? createNote && createNote(name, CheckBox1->isChecked())
                                              : renameNote && renameNote(OldName, name, RenameIndex);
    if (!done) {
        Prompts::error(this,
            TranslateText(QStringLiteral("A Note with that name already exists. Please enter a new name.")));
        LabeledEdit1->setFocus();
        return;
    }
    accept();
}
