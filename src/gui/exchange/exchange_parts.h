#pragma once

#include "core/exchange/note_exchange.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QProgressDialog;
class QToolButton;
class QTreeWidget;

// What the export and import dialogs share: the checked list of notes, the
// data file box and the progress of a long transfer.

// The data files' filter of both file dialogs, and their extension.
QString dataFileFilter();
inline constexpr char kDataFileSuffix[] = "qmx";

// The list with a check box on every row and the columns "Tab name",
// "Locked" and "Last modified".
QTreeWidget *makeNotesList(QWidget *parent);
// One checked row per note, in order.
void fillNotesList(QTreeWidget *list, const QList<NoteRow> &rows);
QStringList checkedNames(const QTreeWidget *list);
// The short date of the locale, two blanks and the time as hh:mm.
QString modifiedText(double oleDate);

// A path chosen only through the file dialog: a read-only box and a browse
// button. chosen() is emitted after the dialog was confirmed.
class DataFileBox : public QWidget
{
    Q_OBJECT
public:
    enum class Mode
    {
        Open, // the file must exist
        Save // asks before replacing; the extension is added when missing
    };
    DataFileBox(Mode mode, QWidget *parent);
    QString path() const;
    void setPath(const QString &path);
    // The file dialog's title.
    void setDialogTitle(const QString &title) { m_title = title; }

signals:
    void changed(const QString &path);
    void chosen(const QString &path);

private:
    void browse();

    Mode m_mode;
    QString m_title;
    QLineEdit *m_edit;
    QToolButton *m_browseButton;
};

// The progress of a transfer, shown only when it is big: at once for many
// notes, else once it looks like lasting (a few very large notes). The user
// can stop it between two notes.
class TransferProgress
{
public:
    // From this many notes on, the progress shows from the start.
    static constexpr qsizetype kManyNotes = 100;
    TransferProgress(QWidget *parent, const QString &label, qsizetype total);
    ~TransferProgress();
    // The step to hand to the transfer: false once the user has cancelled.
    ExchangeProgress step();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
