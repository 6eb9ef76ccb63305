// A notes window whose only note has been unlocked with autolock and then
// typed into, left running for the process test to end with a signal. It
// closes through the program's own termination path. The password comes on
// standard input, never on the command line.
#include "core/ini/ini_file.h"
#include "core/locking/secure_wipe.h"
#include "gui/app/application.h"
#include "gui/common/prompts.h"
#include "gui/editor/note_editor.h"
#include "gui/notes_window/notes_window.h"
#include "platform/system/termination_watch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialog_answer.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    installTerminationWatch();
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::string line;
    std::getline(std::cin, line);
    QString password = QString::fromStdString(line);
    secureWipe(line.data(), line.size());

    Prompts::setTestMode(true);
    NotesWindow window(folder, nullptr, IniFile(QDir(folder).filePath(QStringLiteral("Settings.ini"))));
    window.show();
    QApplication::setActiveWindow(&window);
    closeOnTerminationSignals(&window);

    answerNextDialog([&](QDialog *d) {
        part<QLineEdit>(d, "passwordEdit")->setText(password);
        part<QCheckBox>(d, "autolockCheck")->setChecked(true);
        QTest::mouseClick(part<QPushButton>(d, "okButton"), Qt::LeftButton);
    });
    window.lockOrUnlockNote();
    secureWipe(password);
    if (window.lockedBannerVisible())
        return 3;
    window.noteEditor()->moveCursor(QTextCursor::End);
    window.noteEditor()->insertPlainText(QStringLiteral(" typed"));
    std::printf("unlocked\n");
    std::fflush(stdout);
    return app.exec();
}
