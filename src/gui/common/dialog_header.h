#pragma once

#include <QStyle>
#include <QWidget>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

// The white band across the top of the small dialogs: an icon, the bold title
// "Explanation", a short text and a picture at the right.
class DialogHeader : public QWidget
{
    Q_OBJECT
public:
    DialogHeader(QStyle::StandardPixmap picture, QWidget *parent);
    QLabel *text() const { return m_text; }
    QLabel *picture() const { return m_picture; }

private:
    QLabel *m_text;
    QLabel *m_picture;
};

// The OK (default) and Cancel buttons of the small dialogs, right-aligned in a
// row; Cancel rejects the dialog, OK is the caller's to connect. Their object
// names are "okButton" and "cancelButton".
struct OkCancelRow
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *layout;
};
OkCancelRow makeOkCancelRow(QDialog *dialog);

// Lays a small dialog out: the header across the top, a sunken rule under
// it, then the body, which takes the rest. The dialog's own layout.
QVBoxLayout *layOutUnderHeader(QDialog *dialog, DialogHeader *header, QLayout *body);

// The frame of a dialog that keeps its size: a title and a close button,
// nothing to minimise or maximise. kind is Qt::Dialog or Qt::Tool.
Qt::WindowFlags fixedDialogFlags(Qt::WindowFlags kind = Qt::Dialog);
