#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

// Every message box and file dialog of the program goes through here, so that
// tests can answer them in advance and read what was said. Message boxes are
// titled "Quillmere". Each runs in a ModalScope without a host: it stands
// over a shown window, and the window active before it has the keyboard back.
class Prompts
{
public:
    // A message box with the given icon and buttons; returns the button
    // pressed (the queued answer in tests).
    static QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The same with a caption of its own (the find and replace messages).
    static QMessageBox::StandardButton showTitled(
        QWidget *parent, const QString &title, QMessageBox::Icon icon, const QString &text);

    static void information(QWidget *parent, const QString &text);
    static void error(QWidget *parent, const QString &text);
    // Yes/No with the question icon; true for Yes.
    static bool confirm(QWidget *parent, const QString &text);

    // File dialogs; an empty string when cancelled.
    static QString openFileName(
        QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    static QString saveFileName(
        QWidget *parent, const QString &caption, const QString &dir, const QString &filter);

    // The print dialog for the printer; false when cancelled. In test mode
    // the next queued file name is the PDF to print to (none: cancelled).
    static bool print(QWidget *parent, QPrinter *printer);

    // A message that does not wait for an answer: the box is shown and left
    // open (start-up uses it so that nothing blocks the tray's arrival).
    static void notice(
        QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::Information);

    // While unattended (the program is ending on a signal or with the
    // desktop session) nothing modal is shown: every text goes to standard
    // error and the default answer is taken, so no dialog can hold the end up.
    static void setUnattended(bool on);
    static bool unattended();

    // A message box ready to be run or shown, wide enough for its caption
    // and the frame's icon and buttons beside it.
    static std::unique_ptr<QMessageBox> makeBox(QWidget *parent, const QString &title, QMessageBox::Icon icon,
        const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // Test hooks. While test mode is on, nothing modal is shown: the next
    // queued answer is used (Ok, or the default button, or an empty file name
    // when nothing is queued) and every text is recorded.
    struct Shown
    {
        QMessageBox::Icon icon;
        QString text;
        QString title = QStringLiteral("Quillmere");
        // The window the box would stand over.
        QWidget *parent = nullptr;
    };
    static void setTestMode(bool on);
    static bool testMode();
    static void queueAnswer(QMessageBox::StandardButton answer);
    static void queueFileName(const QString &path);
    static QList<Shown> takeShown();
};
