/*
 * Routes every message box, print dialog and file dialog through one shared state with three
 * modes. In test mode each box is recorded in shown and answered from a queue, and file names and
 * print targets come from another queue. Unattended, the text goes to stderr and defaults or empty
 * answers come back. Otherwise a real modal dialog runs inside a ModalScope with no host, so the
 * window active before it gets the keyboard back. Test mode is checked first and wins when both
 * flags are set.
 */
#include "gui/common/prompts.h"

#include "gui/common/modal_scope.h"
#include "gui/common/translate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>
#include <QSpacerItem>

#include <cstdio>

namespace {

// Answers and file names are consumed first in, first out; shown grows until takeShown empties it.
struct TestState
{
    bool on = false;
    bool unattended = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> fileNames;
    QList<Prompts::Shown> shown;
};

TestState &state()
{
    static TestState s;
    return s;
}

QString title()
{
    return QStringLiteral("Quillmere");
}

QString nextFileName()
{
    auto &s = state();
    // An empty queue yields an empty name, which print and the file-name callers return as if the
    // dialog were cancelled.
    return s.fileNames.isEmpty() ? QString() : s.fileNames.dequeue();
}

QMessageBox::StandardButton showBox(QWidget *parent, const QString &caption, QMessageBox::Icon icon,
    const QString &text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    auto &s = state();
    if (s.on) {
        s.shown.append({ icon, text, caption, parent });
        // A queued answer is returned as is, even when it is not among buttons. With none queued,
        // the default button or else Ok comes back, so confirm with nothing queued yields No and
        // returns false.
        if (!s.answers.isEmpty())
            return s.answers.dequeue();
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    }
    if (s.unattended) {
        // Only the text is printed, not the caption.
        std::fprintf(stderr, "Quillmere: %s\n", qUtf8Printable(text));
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    }
    const auto box = Prompts::makeBox(parent, caption, icon, text, buttons);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    // The scope opens after the box is built and lasts until exec returns, so its end reactivates
    // the previously active window once the box has closed.
    const ModalScope scope(nullptr);
    return QMessageBox::StandardButton(box->exec());
}

} // namespace

QMessageBox::StandardButton Prompts::show(QWidget *parent, QMessageBox::Icon icon, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return showBox(parent, title(), icon, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompts::showTitled(
    QWidget *parent, const QString &caption, QMessageBox::Icon icon, const QString &text)
{
    return showBox(parent, caption, icon, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool Prompts::print(QWidget *parent, QPrinter *printer)
{
    if (state().on) {
        const QString pdf = nextFileName();
        if (pdf.isEmpty())
            return false;
        // The queued name becomes the PDF file the printer writes; when false is returned the
        // printer is left untouched.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    }
    if (state().unattended)
        return false;
    QPrintDialog dialog(printer, parent);
    const ModalScope scope(nullptr);
    return dialog.exec() == QDialog::Accepted;
}

void Prompts::information(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, text);
}

void Prompts::error(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, text);
}

bool Prompts::confirm(QWidget *parent, const QString &text)
{
    // No is the default, so pressing Enter answers no.
    return show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

namespace {

using FileDialogCall = QString (*)(
    QWidget *, const QString &, const QString &, const QString &, QString *, QFileDialog::Options);

// A test's queued name, nothing while unattended, else the system's dialog.
QString askFileName(
    FileDialogCall dialog, QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (state().on)
        return nextFileName();
    if (state().unattended)
        return QString();
    const ModalScope scope(nullptr);
    return dialog(parent, caption, dir, filter, nullptr, QFileDialog::Options());
}

} // namespace

QString Prompts::openFileName(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return askFileName(&QFileDialog::getOpenFileName, parent, caption, dir, filter);
}

QString Prompts::saveFileName(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return askFileName(&QFileDialog::getSaveFileName, parent, caption, dir, filter);
}

void Prompts::notice(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    auto &s = state();
    // In test or unattended mode the notice goes through showBox, so it is recorded or printed
    // like any other box.
    if (s.on || s.unattended) {
        showBox(parent, title(), icon, text, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // Ownership leaves the unique_ptr: WA_DeleteOnClose frees the box when it closes, and show
    // returns at once without a ModalScope, so the caller does not wait.
    QMessageBox *box = makeBox(parent, title(), icon, text).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

std::unique_ptr<QMessageBox> Prompts::makeBox(QWidget *parent, const QString &title, QMessageBox::Icon icon,
    const QString &text, QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    // Qt's own captions would stay English in every language.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        { QMessageBox::Ok, translateText(QStringLiteral("OK")) },
        { QMessageBox::Cancel, translateText(QStringLiteral("Cancel")) },
        { QMessageBox::Yes, translateText(QStringLiteral("&Yes")) },
        { QMessageBox::No, translateText(QStringLiteral("&No")) },
    };
    // Only buttons the box actually has are renamed; button returns null for the others.
    for (const auto &[which, caption] : captions)
        if (QAbstractButton *b = box->button(which))
            b->setText(caption);
    // A box sizes itself to its text; a short text under a long caption
    // would cut the caption off. The room for the frame's icon and close
    // button is a guess, as the window system draws the caption.
    const int titleWidth
        = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 100;
    // The spacer fills a new last row across every column, so the box is at least titleWidth wide;
    // a layout that is not a grid gets no spacer.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void Prompts::setUnattended(bool on)
{
    state().unattended = on;
}

bool Prompts::unattended()
{
    return state().unattended;
}

void Prompts::setTestMode(bool on)
{
    // Resetting to a fresh TestState clears the queues, the recorded boxes and the unattended flag
    // before test mode is set.
    state() = TestState {};
    state().on = on;
}

bool Prompts::testMode()
{
    return state().on;
}

void Prompts::queueAnswer(QMessageBox::StandardButton answer)
{
    state().answers.enqueue(answer);
}

void Prompts::queueFileName(const QString &path)
{
    state().fileNames.enqueue(path);
}

QList<Prompts::Shown> Prompts::takeShown()
{
    // Returns the boxes recorded so far and leaves the list empty.
    return std::exchange(state().shown, {});
}
