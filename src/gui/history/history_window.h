#pragma once

#include "core/history/note_history.h"

#include <QWidget>

class HistoryHost;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// "Note History": the kept versions of one note, newest first, with their
// time and size; a read-only preview of the one selected; Restore.
class HistoryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryWindow(HistoryHost *host, QWidget *parent = nullptr);

    // Shows the versions of the note.
    void showNote(const QString &name);
    const QString &noteName() const { return m_name; }
    // Reads the versions again (after a save, a restore).
    void refresh();
    // The note was renamed or deleted (or locked) while the window is open.
    void noteRenamed(const QString &oldName, const QString &newName);
    void noteGone(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct HistoryWindowInside;

    void showPreview();
    void restoreSelected();

    HistoryHost *m_host;
    QString m_name;
    QList<NoteVersion> m_versions;
    QLabel *m_noteLabel;
    QTreeWidget *m_versionList;
    QPlainTextEdit *m_preview;
    QPushButton *m_restoreButton;
    QPushButton *m_closeButton;
};
