/*
 * Keeps one replaceable opener in a function-local static and falls back to QDesktopServices while
 * it is empty; a failed open shows a warning naming the target.
 */
#include "gui/editor/link_opener.h"

#include "gui/common/prompts.h"
#include "gui/common/translate.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
LinkOpener &opener()
{
    static LinkOpener o;
    return o;
}
} // namespace

void openLink(const QString &target, QWidget *parent)
{
    // fromUserInput turns a bare path or host name into a file or web URL.
    const bool opened = opener() ? opener()(target) : QDesktopServices::openUrl(QUrl::fromUserInput(target));
    if (opened)
        return;
    QString text = translateText(QStringLiteral("No program is set up to open %s"));
    text.replace(QLatin1String("%s"), target);
    Prompts::show(parent, QMessageBox::Warning, text);
}

void setLinkOpener(LinkOpener o)
{
    opener() = std::move(o);
}
