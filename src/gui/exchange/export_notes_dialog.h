#pragma once

#include <QDialog>

class DataFileBox;
class DialogHeader;
class QLabel;
class QPushButton;
class QTreeWidget;

// Export Notes: writes the checked notes into a data file.
class ExportNotesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportNotesDialog(QWidget *parent = nullptr);

    // Lists the notes of the list and offers the data file last used.
    void prepare(const QString &notesPath, const QStringList &noteList, const QString &lastFile,
        const QByteArray &key);
    // The data file of the last export that went through; empty before one.
    QString exportedTo() const { return m_exportedTo; }

private:
    void listNotes(const QStringList &noteList);
    void updateExportButton();
    void exportNotes();

    QString m_notesPath;
    QByteArray m_key;
    QString m_exportedTo;
    DialogHeader *m_header;
    QLabel *m_dataFileLabel;
    QLabel *m_notesListLabel;
    QTreeWidget *m_notesList;
    DataFileBox *m_dataFileBox;
    QPushButton *m_exportButton;
    QPushButton *m_cancelButton;
};
