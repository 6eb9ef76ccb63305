#pragma once

#include <QString>

#include <functional>

// Opens a link with the system's opener. Tests put their own opener in
// place so that nothing is launched.
using LinkOpener = std::function<void(const QString &target)>;

void openLink(const QString &target);
// Replaces the opener; an empty function puts the system's back.
void setLinkOpener(LinkOpener opener);
