#pragma once

#include "core/reminders/reminder_rows.h"

#include <QDialog>

#include <functional>

class DialogHeader;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QToolButton;

// The reminder editor: one dialog in which reminders are made and changed.
// The caller prepares it (new or edit), runs it, and on acceptance takes
// row(): the dialog itself changes no list.
class ReminderEditor : public QDialog
{
    Q_OBJECT
public:
    // newCaption, editCaption: the window captions of the two modes.
    ReminderEditor(const QString &newCaption, const QString &editCaption, QWidget *parent = nullptr);

    // New mode: the kind "Once", date and time now, weekday today, no file;
    // the title and the message as the caller gives them.
    void prepareNew(const QString &title, const QString &text, const QDateTime &now);
    // Edit mode with the row's values; false (nothing changed) when the
    // row's schedule does not read.
    bool prepareEdit(const ReminderRow &row);
    bool editing() const { return m_editing; }

    // The row for what the dialog shows, in the user's formats.
    ReminderRow row() const;

    // Opens the file for the test button; true when it opened. Replaced by
    // tests so that nothing is launched.
    std::function<bool(const QString &path)> openFile;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void kindChanged();
    void updateOk();
    void chooseFile();
    void setFile(const QString &path);
    void acceptReminder();

    QString m_newCaption, m_editCaption;
    bool m_editing = false;
    QString m_file; // the full path (the hidden label)

    DialogHeader *m_header;
    QLineEdit *m_titleEdit;
    QPlainTextEdit *m_messageEdit;
    QRadioButton *m_onceRadio, *m_dailyRadio, *m_weeklyRadio;
    QDateEdit *m_dateEdit;
    QTimeEdit *m_timeEdit;
    QComboBox *m_weekdayCombo;
    QGroupBox *m_executeFileGroup; // "Execute File:", a group whose title is a check box
    QPushButton *m_chooseFileButton;
    QToolButton *m_testFileButton;
    QPushButton *m_okButton, *m_cancelButton;
};
