#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

// The standard colour and font dialogs, behind one door so that tests can
// answer them in advance as they answer Prompts. nullopt: cancelled.
class StyleDialogs
{
public:
    // The full colour dialog on the current colour.
    static std::optional<QColor> chooseColour(QWidget *parent, const QColor &current);
    static std::optional<QFont> chooseFont(QWidget *parent, const QFont &current);

    // For tests: no dialog is shown; each call takes the next queued answer,
    // and is cancelled when there is none. takeAsked() tells how many were
    // asked since the last call.
    static void setTestMode(bool on);
    static void queueColour(const QColor &c);
    static void queueFont(const QFont &f);
    static int takeAsked();
};
