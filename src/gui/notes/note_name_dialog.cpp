/*
 * Asks for a note name in one of two modes, set by prepareNew or prepareRename, which also fill in
 * the title and texts. The to-do check box is shown only for a new note. OK runs three checks in
 * order: allowed characters, then nameRefusal, then createNote or renameNote. A failure at any
 * step shows a message, puts the focus back on the name and keeps the dialog open.
 */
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
    m_header = new DialogHeader(QStyle::SP_FileDialogNewFolder, this);
    m_header->setMinimumHeight(63);

    m_nameLabel = new QLabel(this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameLabel->setBuddy(m_nameEdit);

    m_toDoCheck = new QCheckBox(translateCaption(QStringLiteral("Create a To-Do-list")), this);
    m_toDoCheck->setObjectName(QStringLiteral("toDoCheck"));
    m_toDoIcon = new QLabel(this);
    m_toDoIcon->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &NoteNameDialog::acceptName);

    auto *todo = new QHBoxLayout;
    todo->addWidget(m_toDoIcon);
    todo->addWidget(m_toDoCheck, 1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    body->addWidget(m_nameLabel);
    body->addWidget(m_nameEdit);
    body->addLayout(todo);
    body->addLayout(buttons.layout);
    QVBoxLayout *outer = layOutUnderHeader(this, m_header, body);
    // The dialog is as tall as what it shows: renaming hides the to-do
    // check box and leaves no gap where it was.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_header->setMinimumWidth(268);
    translateWindow(this);
}

void NoteNameDialog::prepareNew(const QString &caption, const QString &proposedName)
{
    // m_oldName and m_renameIndex are left over from any earlier rename; New mode does not read
    // them.
    m_mode = Mode::New;
    setWindowTitle(caption);
    m_header->text()->setText(
        translateText(QStringLiteral("Choose a name for the new Note, and press OK to create it.")));
    m_nameLabel->setText(translateCaption(QStringLiteral("Note Name:")));
    m_header->picture()->show();
    // The proposed name is selected when the dialog is shown, so typing replaces it.
    m_nameEdit->setText(proposedName);
}

void NoteNameDialog::prepareRename(const QString &name, int index)
{
    m_mode = Mode::Rename;
    setWindowTitle(translateText(QStringLiteral("Rename Note")));
    m_header->text()->setText(
        translateText(QStringLiteral("Choose a new name for the Note, and press OK to rename it.")));
    m_nameLabel->setText(translateCaption(QStringLiteral("Note Name:")));
    m_header->picture()->show();
    m_nameEdit->setText(name);
    m_oldName = name;
    // The index is not used here; it is handed to renameNote unchanged.
    m_renameIndex = index;
}

void NoteNameDialog::showEvent(QShowEvent *e)
{
    const bool isNew = m_mode == Mode::New;
    m_toDoCheck->setVisible(isNew);
    m_toDoIcon->setVisible(isNew);
    // The to-do box starts unchecked at every showing, even when it is hidden.
    m_toDoCheck->setChecked(false);
    // The dialog resizes to the visible rows now that the to-do row may be hidden.
    adjustSize();
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
    QDialog::showEvent(e);
}

void NoteNameDialog::acceptName()
{
    const QString name = m_nameEdit->text();
    if (!hasOnlyAllowedNameCharacters(name)) {
        QStringList chars;
        // Every forbidden character is listed under the message, separated by spaces.
        for (const QChar c : forbiddenNoteNameCharacters())
            chars << QString(c);
        Prompts::error(this,
            translateText(QStringLiteral("A Note name cannot contain any of the following characters:"))
                + QStringLiteral("\n\r") + chars.join(QLatin1Char(' ')));
        m_nameEdit->setFocus();
        return;
    }
    // A rename to the same name skips nameRefusal but still calls renameNote.
    const bool keepsName = m_mode == Mode::Rename && name == m_oldName;
    if (const QString why = nameRefusal && !keepsName ? nameRefusal(name) : QString(); !why.isEmpty()) {
        Prompts::error(this, why);
        m_nameEdit->setFocus();
        return;
    }
    // An unset callback counts as a failure, so the dialog then shows the clash message and stays
    // open.
    const bool done = m_mode == Mode::New ? createNote && createNote(name, m_toDoCheck->isChecked())
                                          : renameNote && renameNote(m_oldName, name, m_renameIndex);
    if (!done) {
        Prompts::error(this,
            translateText(QStringLiteral("A Note with that name already exists. Please enter a new name.")));
        m_nameEdit->setFocus();
        return;
    }
    accept();
}
