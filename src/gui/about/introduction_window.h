#pragma once

#include <QDialog>

class HoverLabel;
class QLabel;

// The Introduction window: a welcome text over a soft gradient, and a
// bottom bar with "Close". It is not translated.
class IntroductionWindow : public QDialog
{
    Q_OBJECT
public:
    explicit IntroductionWindow(QWidget *parent = nullptr);

private:
    HoverLabel *Label2; // Close
    QLabel *Label3; // << Previous: no action
    QLabel *Label4; // Next >>: no action
};
