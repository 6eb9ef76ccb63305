#pragma once

#include "core/exchange/note_exchange.h"

#include <QDialog>

#include <functional>

class DataFileBox;
class DialogHeader;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// Import Notes: lists the notes a data file holds and brings the checked
// ones into the notes folder.
class ImportNotesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportNotesDialog(QWidget *parent = nullptr);

    // Brings the chosen notes in and shows the notes as they now are (the
    // notes window's part: it owns the note list).
    std::function<ImportResult(
        const QString &file, const QStringList &chosen, bool overwrite, const ExchangeProgress &progress)>
        importNotes;

    // Offers the data file last used, with its notes, and the overwrite choice.
    void prepare(const QString &lastFile, bool overwrite, const QByteArray &key);
    // After an import that went through: its data file and overwrite choice.
    QString importedFrom() const { return m_importedFrom; }
    bool overwriteChosen() const;

private:
    void listNotesInFile(const QString &path);
    void importChosenNotes();

    QByteArray m_key;
    QString m_importedFrom;
    DialogHeader *m_header;
    QLabel *m_dataFileLabel;
    QLabel *m_notesListLabel;
    DataFileBox *m_dataFileBox;
    QTreeWidget *m_notesList;
    QCheckBox *m_overwriteCheck;
    QPushButton *m_importButton;
    QPushButton *m_cancelButton;
};
