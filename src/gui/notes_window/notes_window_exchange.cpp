// The notes window's part in exporting and importing notes: the tray's
// commands, and the import's changes to the note list.
#include "gui/notes_window/notes_window.h"

#include "core/ini/ini_file.h"
#include "core/settings/settings_file.h"
#include "gui/common/prompts.h"
#include "gui/exchange/export_notes_dialog.h"
#include "gui/exchange/import_notes_dialog.h"
#include "gui/notes/tab_strip.h"

void NotesWindow::exportNotes()
{
    // The file then holds what the editor shows.
    saveCurrentNote();
    if (!m_exportDialog)
        m_exportDialog = std::make_unique<ExportNotesDialog>();
    m_exportDialog->prepare(
        m_store.notesPath(), m_store.noteList(), m_exchange.LastQMX, m_exchange.dataFileKey());
    runModal(m_exportDialog.get());
    if (m_exportDialog->result() == QDialog::Accepted) {
        m_exchange.LastQMX = m_exportDialog->exportedTo();
        m_exchangeUsed = true;
        writeExchangeKeys(false);
    }
}

void NotesWindow::chooseImport()
{
    if (!m_importDialog) {
        m_importDialog = std::make_unique<ImportNotesDialog>();
        m_importDialog->importNotes = [this](const QString &file, const QStringList &chosen, bool overwrite,
                                          const ExchangeProgress &progress) {
            return importNotes(file, chosen, overwrite, progress);
        };
    }
    m_importDialog->prepare(m_exchange.LastQMX, m_exchange.ImportOverwrite, m_exchange.dataFileKey());
    runModal(m_importDialog.get());
    if (m_importDialog->result() == QDialog::Accepted) {
        m_exchange.LastQMX = m_importDialog->importedFrom();
        m_exchange.ImportOverwrite = m_importDialog->overwriteChosen();
        m_exchangeUsed = true;
        writeExchangeKeys(true);
    }
}

void NotesWindow::writeExchangeKeys(bool afterImport)
{
    // Written when the transfer went through, not only at the close: the
    // next start offers the same file even after a crash. The close writes
    // them again, so a write that fails here is not lost.
    QString error;
    const SettingsRewrite written = rewriteSettingsFile(
        settingsPath(),
        [&](IniFile &ini) {
            if (afterImport)
                m_exchange.writeAfterImport(ini);
            else
                m_exchange.writeAfterExport(ini);
        },
        &error);
    // A file that could not be read is left to the close, which says so.
    if (written == SettingsRewrite::NotWritten)
        Prompts::error(this, error);
}

ImportResult NotesWindow::importNotes(
    const QString &file, const QStringList &chosen, bool overwrite, const ExchangeProgress &progress)
{
    // The current note is written (and locked again, under autolock) before
    // an import can overwrite its file.
    saveCurrentNote();
    QStringList list = m_store.noteList();
    const ImportResult result = importNoteFiles(
        file, m_store.notesPath(), list, chosen, overwrite, m_exchange.dataFileKey(), progress);
    // What was imported before a failure or a stop is shown all the same.
    for (const QString &name : result.appended)
        m_store.appendName(name);
    if (!result.appended.isEmpty()) {
        QString error;
        if (!m_store.saveList(&error))
            Prompts::error(this, error);
    }
    rebuildTabs();
    for (const QString &name : result.written) {
        refreshFloatingNotes(name);
        // The replaced text is a version now.
        historyNoteSaved(name);
    }
    return result;
}
