#include "gui/locking/password_edit.h"

#include "core/locking/secure_wipe.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QLineEdit *addPasswordEdit(QDialog *dialog, QVBoxLayout *layout, const QString &label, const char *objectName)
{
    auto *caption = new QLabel(label, dialog);
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QLatin1String(objectName));
    edit->setEchoMode(QLineEdit::Password);
    // An asterisk for each character, whatever the style would draw.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Nothing typed here may leave through the clipboard or a menu.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    return edit;
}

void wipeEdit(QLineEdit *edit)
{
    // The copy shares the edit's buffer: wiping it wipes the edit's text.
    QString text = edit->text();
    secureWipe(text);
    edit->clear();
}
