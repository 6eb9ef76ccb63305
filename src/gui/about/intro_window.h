#pragma once

#include <QDialog>

class HoverLabel;
class QLabel;

// The Introduction window: a welcome text over a soft gradient, and a
// bottom bar with "Close". It is not translated.
class TForm17 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm17(QWidget *parent = nullptr);

private:
    HoverLabel *Label2; // Close
    QLabel *Label3; // << Previous: no action
    QLabel *Label4; // Next >>: no action
};
