#pragma once

#include <QStyle>
#include <QWidget>

class QLabel;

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
