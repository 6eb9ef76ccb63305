#pragma once

class QDialog;
class QLineEdit;
class QString;
class QVBoxLayout;

// A labelled edit that shows "*" for every character typed, added to the
// layout under its label.
QLineEdit *addPasswordEdit(
    QDialog *dialog, QVBoxLayout *layout, const QString &label, const char *objectName);

// Overwrites the edit's text where it lies, then empties the edit.
void wipeEdit(QLineEdit *edit);
