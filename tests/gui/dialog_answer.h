#pragma once

// Answers the program's own modal dialogs: once the next one shows and has
// become the active window (as it has by the time a user types into it: the
// window it stands over has lost the focus), the test's function fills it
// and presses its buttons; a dialog still open afterwards is cancelled, so
// that the modal call returns.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

inline void answerNextDialog(std::function<void(QDialog *)> answer)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog)
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start(0);
}

template <typename T> T *part(QDialog *dialog, const char *objectName)
{
    return dialog->findChild<T *>(QLatin1String(objectName));
}
