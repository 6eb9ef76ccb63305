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
    setWindowTitle(TranslateText(QStringLiteral("Export Notes")));
    Header = new DialogHeader(QStyle::SP_DialogSaveButton, this);
    Header->text()->setText(
        TranslateText(QStringLiteral("Export all your Notes to a single file, which can later "
                                     "be imported. This way, you can share notes between "
                                     "several computers.")));
    Header->setMinimumHeight(63);

    Label2 = new QLabel(TranslateText(QStringLiteral("Select the Notes to be exported:")), this);
    List = makeNotesList(this);
    Label1 = new QLabel(TranslateText(QStringLiteral("Datafile to export Notes to:")), this);
    DFile = new DataFileBox(DataFileBox::Mode::Save, this);
    DFile->setDialogTitle(Label1->text());
    connect(DFile, &DataFileBox::changed, this, &ExportNotesDialog::DFileChange);

    const OkCancelRow buttons = makeOkCancelRow(this);
    Export_btn = buttons.ok;
    Export_btn->setObjectName(QStringLiteral("Export_btn"));
    Export_btn->setText(TranslateStr(QStringLiteral("Export")));
    Export_btn->setEnabled(false);
    Button2 = buttons.cancel;
    connect(Export_btn, &QPushButton::clicked, this, &ExportNotesDialog::Export_btnClick);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    body->addWidget(Label2);
    body->addWidget(List, 1);
    body->addWidget(Label1);
    body->addWidget(DFile);
    body->addLayout(buttons.layout);
    layOutUnderHeader(this, Header, body);
    setFixedSize(420, 400);
    TranslateForm(this);
}

void ExportNotesDialog::prepare(
    const QString &notesPath, const QStringList &noteList, const QString &lastFile, const QByteArray &key)
{
    m_notesPath = notesPath;
    m_key = key;
    DFile->setPath(lastFile);
    DFileChange();
    ListTabs(noteList);
}

void ExportNotesDialog::ListTabs(const QStringList &noteList)
{
    fillNotesList(List, ::ListTabs(m_notesPath, noteList));
}

void ExportNotesDialog::DFileChange()
{
    Export_btn->setEnabled(!DFile->path().isEmpty());
}

void ExportNotesDialog::Export_btnClick()
{
    const QString path = DFile->path();
    if (path.isEmpty())
        return;
    const QStringList names = checkedNames(List);
    ExchangeResult result;
    {
        TransferProgress progress(this, TranslateStr(QStringLiteral("Exporting Notes...")), names.size());
        result = ExportTabs(path, m_notesPath, names, m_key, progress.step());
    }
    // Stopped by the user: nothing was written, the dialog stays.
    if (result.cancelled)
        return;
    if (!result.ok()) {
        Prompts::error(this, TranslateText(result.error));
        return;
    }
    Prompts::information(this,
        TranslateText(QStringLiteral("The selected Notes have been exported to")) + QStringLiteral("\n\r")
            + path);
    m_exportedTo = path;
    accept();
}
