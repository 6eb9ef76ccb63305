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

    void prepareNew(const QString &caption, const QString &proposedName);
    void prepareRename(const QString &name, int index);

    Mode DialogMode = Mode::New;
    QString OldName;
    int RenameIndex = -1;

    QLineEdit *LabeledEdit1;
    QLabel *EditLabel;
    QCheckBox *CheckBox1;
    QLabel *Image3;
    QPushButton *Button1;
    QPushButton *Button2;
    DialogHeader *Header;

    void Button1Click();

protected:
    void showEvent(QShowEvent *e) override;
};
