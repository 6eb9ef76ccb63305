/*
 * Lays out and runs the Export Notes dialog. prepare must run before the dialog shows: it stores
 * the notes folder and key, puts the last data file in the box and fills the list. The Export
 * button is enabled only while the box holds a path. exportNotes hands the checked names and a
 * progress callback to exportNoteFiles, and it accepts the dialog only when the export went
 * through.
 */
#include "gui/exchange/export_notes_dialog.h"

#include "core/exchange/note_exchange.h"
#include "gui/common/dialog_header.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/exchange/exchange_parts.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ExportNotesDialog::ExportNotesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportNotesDialog"));
    setWindowFlags(fixedDialogFlags());
    setWindowTitle(translateText(QStringLiteral("Export Notes")));
    m_header = new DialogHeader(QStyle::SP_DialogSaveButton, this);
    m_header->text()->setText(
        translateText(QStringLiteral("Export all your Notes to a single file, which can later "
                                     "be imported. This way, you can share notes between "
                                     "several computers.")));
    m_header->setMinimumHeight(63);

    m_notesListLabel = new QLabel(translateText(QStringLiteral("Select the Notes to be exported:")), this);
    m_notesList = makeNotesList(this);
    m_dataFileLabel = new QLabel(translateText(QStringLiteral("Datafile to export Notes to:")), this);
    m_dataFileBox = new DataFileBox(DataFileBox::Mode::Save, this);
    // The file dialog's title repeats the label above the box.
    m_dataFileBox->setDialogTitle(m_dataFileLabel->text());
    connect(m_dataFileBox, &DataFileBox::changed, this, &ExportNotesDialog::updateExportButton);

    const OkCancelRow buttons = makeOkCancelRow(this);
    m_exportButton = buttons.ok;
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setText(translateCaption(QStringLiteral("Export")));
    // Stays disabled until a path arrives; prepare and every change of the box update it.
    m_exportButton->setEnabled(false);
    m_cancelButton = buttons.cancel;
    connect(m_exportButton, &QPushButton::clicked, this, &ExportNotesDialog::exportNotes);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    body->addWidget(m_notesListLabel);
    body->addWidget(m_notesList, 1);
    body->addWidget(m_dataFileLabel);
    body->addWidget(m_dataFileBox);
    body->addLayout(buttons.layout);
    layOutUnderHeader(this, m_header, body);
    setFixedSize(420, 400);
    translateWindow(this);
}

void ExportNotesDialog::prepare(
    const QString &notesPath, const QStringList &noteList, const QString &lastFile, const QByteArray &key)
{
    m_notesPath = notesPath;
    m_key = key;
    m_dataFileBox->setPath(lastFile);
    updateExportButton();
    listNotes(noteList);
}

void ExportNotesDialog::listNotes(const QStringList &noteList)
{
    fillNotesList(m_notesList, ::listNoteNames(m_notesPath, noteList));
}

void ExportNotesDialog::updateExportButton()
{
    m_exportButton->setEnabled(!m_dataFileBox->path().isEmpty());
}

void ExportNotesDialog::exportNotes()
{
    const QString path = m_dataFileBox->path();
    if (path.isEmpty())
        return;
    const QStringList names = checkedNames(m_notesList);
    ExchangeResult result;
    {
        TransferProgress progress(this, translateCaption(QStringLiteral("Exporting Notes...")), names.size());
        // The step's lambda points at progress, which lives only inside these braces.
        result = exportNoteFiles(path, m_notesPath, names, m_key, progress.step());
    }
    // Stopped by the user: nothing was written, the dialog stays.
    if (result.cancelled)
        return;
    if (!result.ok()) {
        Prompts::error(this, translateText(result.error));
        return;
    }
    Prompts::information(this,
        translateText(QStringLiteral("The selected Notes have been exported to")) + QStringLiteral("\n\r")
            + path);
    // Set before accept, so a caller can read exportedTo once exec has returned.
    m_exportedTo = path;
    accept();
}
