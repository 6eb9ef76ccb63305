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
    setWindowTitle(TranslateText(QStringLiteral("Import Notes")));
    Header = new DialogHeader(QStyle::SP_DialogOpenButton, this);
    Header->text()->setText(TranslateText(QStringLiteral(
        "Import Notes from a Data file. This way, you can share notes between several computers.")));
    Header->setMinimumHeight(63);

    Label1 = new QLabel(TranslateText(QStringLiteral("Datafile to import Notes from:")), this);
    DFile = new DataFileBox(DataFileBox::Mode::Open, this);
    DFile->setDialogTitle(Label1->text());
    connect(DFile, &DataFileBox::chosen, this, &ImportNotesDialog::ListTabsFromFile);
    Label2 = new QLabel(TranslateText(QStringLiteral("Select the Notes to be imported:")), this);
    List = makeNotesList(this);
    owrite = new QCheckBox(TranslateStr(QStringLiteral("Overwrite existing Notes")), this);
    owrite->setObjectName(QStringLiteral("owrite"));

    const OkCancelRow buttons = makeOkCancelRow(this);
    Import = buttons.ok;
    Import->setObjectName(QStringLiteral("Import"));
    Import->setText(TranslateStr(QStringLiteral("Import")));
    Import->setEnabled(false);
    Button2 = buttons.cancel;
    connect(Import, &QPushButton::clicked, this, &ImportNotesDialog::ImportClick);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    body->addWidget(Label1);
    body->addWidget(DFile);
    body->addWidget(Label2);
    body->addWidget(List, 1);
    body->addWidget(owrite);
    body->addLayout(buttons.layout);
    layOutUnderHeader(this, Header, body);
    setFixedSize(420, 420);
    TranslateForm(this);
}

void ImportNotesDialog::prepare(const QString &lastFile, bool overwrite, const QByteArray &key)
{
    m_key = key;
    DFile->setPath(lastFile);
    owrite->setChecked(overwrite);
    ListTabsFromFile(lastFile);
}

bool ImportNotesDialog::overwriteChosen() const
{
    return owrite->isChecked();
}

void ImportNotesDialog::ListTabsFromFile(const QString &path)
{
    List->clear();
    if (!path.isEmpty()) {
        const DataFileListing listing = ::ListTabsFromFile(path, m_key);
        if (listing.ok())
            fillNotesList(List, listing.rows);
        else
            // Not a data file: said, and the list stays empty.
            Prompts::error(this, TranslateText(listing.error));
    }
    Import->setEnabled(List->topLevelItemCount() > 0);
}

void ImportNotesDialog::ImportClick()
{
    if (!importNotes || List->topLevelItemCount() == 0)
        return;
    const QString path = DFile->path();
    const QStringList names = checkedNames(List);
    ImportResult result;
    {
        TransferProgress progress(this, TranslateStr(QStringLiteral("Importing Notes...")), names.size());
        result = importNotes(path, names, owrite->isChecked(), progress.step());
    }
    // Stopped by the user: the notes before the stop are in, the rest as
    // they were; the dialog stays for another try.
    if (result.cancelled)
        return;
    if (!result.ok()) {
        Prompts::error(this, TranslateText(result.error));
        return;
    }
    m_importedFrom = path;
    Prompts::information(this, TranslateText(QStringLiteral("The selected Notes have been imported")));
    accept();
}
