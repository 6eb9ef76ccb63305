#pragma once

#include <QString>

#include <functional>

class QWidget;

// Opens a link with the system's opener. An opener returns false when
// nothing could open the link. Tests put their own opener in place so that
// nothing is launched.
using LinkOpener = std::function<bool(const QString &target)>;

// A link that nothing opens is told to the user in a box over parent, so
// that a click never does nothing without a word.
void openLink(const QString &target, QWidget *parent);
// Replaces the opener; an empty function puts the system's back.
void setLinkOpener(LinkOpener opener);
