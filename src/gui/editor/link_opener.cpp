#include "gui/editor/link_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
LinkOpener &opener()
{
    static LinkOpener o;
    return o;
}
} // namespace

void openLink(const QString &target)
{
    if (opener()) {
        opener()(target);
        return;
    }
    // A link the system cannot open is the opener's business; the program
    // reports nothing.
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

void setLinkOpener(LinkOpener o)
{
    opener() = std::move(o);
}
