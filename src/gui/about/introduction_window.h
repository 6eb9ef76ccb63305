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
    HoverLabel *m_closeLink; // Close
    QLabel *m_previousLabel; // << Previous: no action
    QLabel *m_nextLabel; // Next >>: no action
};
