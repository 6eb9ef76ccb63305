/*
 * Runs the Import Notes dialog. Picking a data file lists the notes it holds, and Import passes
 * the checked names to the importNotes callback that the owner assigns. prepare stores the key,
 * restores the last file and the overwrite choice, and lists that file at once. The Import button
 * is enabled only while the list has rows. The dialog accepts only after an import that went
 * through, and it records that import's file in importedFrom.
 */
#include "gui/exchange/import_notes_dialog.h"

#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/exchange/exchange_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ImportNotesDialog::ImportNotesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportNotesDialog"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(translateText(QStringLiteral("Import Notes")));
    m_header = new DialogHeader(QStyle::SP_DialogOpenButton, this);
    m_header->text()->setText(translateText(QStringLiteral(
        "Import Notes from a Data file. This way, you can share notes between several computers.")));
    m_header->setMinimumHeight(63);

    m_dataFileLabel = new QLabel(translateText(QStringLiteral("Datafile to import Notes from:")), this);
    m_dataFileBox = new DataFileBox(DataFileBox::Mode::Open, this);
    m_dataFileBox->setDialogTitle(m_dataFileLabel->text());
    // Only chosen is connected, so a path put in by setPath is listed only through prepare's own
    // call.
    connect(m_dataFileBox, &DataFileBox::chosen, this, &ImportNotesDialog::listNotesInFile);
    m_notesListLabel = new QLabel(translateText(QStringLiteral("Select the Notes to be imported:")), this);
    m_notesList = makeNotesList(this);
    m_overwriteCheck = new QCheckBox(translateCaption(QStringLiteral("Overwrite existing Notes")), this);
    m_overwriteCheck->setObjectName(QStringLiteral("overwriteCheck"));

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_importButton = buttons.ok;
    m_importButton->setObjectName(QStringLiteral("importButton"));
    m_importButton->setText(translateCaption(QStringLiteral("Import")));
    m_importButton->setEnabled(false);
    m_cancelButton = buttons.cancel;
    connect(m_importButton, &QPushButton::clicked, this, &ImportNotesDialog::importChosenNotes);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    body->addWidget(m_dataFileLabel);
    body->addWidget(m_dataFileBox);
    body->addWidget(m_notesListLabel);
    body->addWidget(m_notesList, 1);
    body->addWidget(m_overwriteCheck);
    body->addLayout(buttons.layout);
    layOutUnderHeader(this, m_header, body);
    setFixedSize(420, 420);
    translateWindow(this);
}

void ImportNotesDialog::prepare(const QString &lastFile, bool overwrite, const QByteArray &key)
{
    m_key = key;
    m_dataFileBox->setPath(lastFile);
    m_overwriteCheck->setChecked(overwrite);
    // An empty last file clears the list and disables Import without any message.
    listNotesInFile(lastFile);
}

bool ImportNotesDialog::overwriteChosen() const
{
    return m_overwriteCheck->isChecked();
}

void ImportNotesDialog::listNotesInFile(const QString &path)
{
    // The list is cleared first, so a failed listing never leaves the previous file's notes
    // behind.
    m_notesList->clear();
    if (!path.isEmpty()) {
        const DataFileListing listing = ::listNoteNamesInFile(path, m_key);
        if (listing.ok())
            fillNotesList(m_notesList, listing.rows);
        else
            // Not a data file: said, and the list stays empty.
            Prompts::error(this, translateText(listing.error));
    }
    // The button follows the row count, not the checks, so Import can run with every row
    // unchecked.
    m_importButton->setEnabled(m_notesList->topLevelItemCount() > 0);
}

void ImportNotesDialog::importChosenNotes()
{
    // With no callback assigned, the button does nothing.
    if (!importNotes || m_notesList->topLevelItemCount() == 0)
        return;
    // The box changes only through the dialog, and each change relists, so these names belong to
    // this file.
    const QString path = m_dataFileBox->path();
    const QStringList names = checkedNames(m_notesList);
    ImportResult result;
    {
        TransferProgress progress(this, translateCaption(QStringLiteral("Importing Notes...")), names.size());
        result = importNotes(path, names, m_overwriteCheck->isChecked(), progress.step());
    }
    // Stopped by the user: the notes before the stop are in, the rest as
    // they were; the dialog stays for another try.
    if (result.cancelled)
        return;
    if (!result.ok()) {
        Prompts::error(this, translateText(result.error));
        return;
    }
    // Recorded before accept, so the caller reads it, together with overwriteChosen, once exec
    // returns.
    m_importedFrom = path;
    Prompts::information(this, translateText(QStringLiteral("The selected Notes have been imported")));
    accept();
}
