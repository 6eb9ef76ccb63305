#pragma once

#include <QDialog>

#include <functional>

class DialogHeader;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The note name dialog: names a new note (optionally as a to-do list) or
// renames the current one.
class NoteNameDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NoteNameDialog(QWidget *parent = nullptr);

    enum class Mode
    {
        New,
        Rename
    };
    // What OK does once the name has passed the character check. Each returns
    // false when the name clashes with another note; the dialog then stays.
    std::function<bool(const QString &name, bool toDo)> createNote;
    std::function<bool(const QString &oldName, const QString &newName, int index)> renameNote;
    // Why no note could be saved under the name, or empty; asked after the
    // character check (not for a rename that keeps the name). When it says
    // why, the dialog shows it and stays open for another name.
    std::function<QString(const QString &name)> nameRefusal;

    void prepareNew(const QString &caption, const QString &proposedName);
    void prepareRename(const QString &name, int index);

    // The controls, reached by tests as a user would.
    QLineEdit *m_nameEdit;
    QLabel *m_nameLabel;
    QCheckBox *m_toDoCheck;
    QLabel *m_toDoIcon;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    DialogHeader *m_header;

    // OK: checks the name's characters, then creates or renames.
    void acceptName();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Mode m_mode = Mode::New;
    QString m_oldName; // the note being renamed
    int m_renameIndex = -1;
};
