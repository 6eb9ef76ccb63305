/*
 * Runs Qt's colour and font dialogs, or in test mode answers them from file-scope queues instead.
 * Each test-mode call counts one ask and takes the oldest queued answer of its kind; setTestMode
 * empties both queues and the count, so answers must be queued after it.
 */
#include "gui/common/style_dialogs.h"

#include "gui/common/modal_scope.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QList>

namespace {
bool s_testMode = false;
QList<QColor> s_colours;
QList<QFont> s_fonts;
int s_asked = 0;
} // namespace

std::optional<QColor> StyleDialogs::chooseColour(QWidget *parent, const QColor &current)
{
    if (s_testMode) {
        ++s_asked;
        if (s_colours.isEmpty())
            return std::nullopt;
        return s_colours.takeFirst();
    }
    const ModalScope scope(nullptr);
    const QColor c = QColorDialog::getColor(current, parent);
    // An invalid colour is how getColor reports a cancel.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> StyleDialogs::chooseFont(QWidget *parent, const QFont &current)
{
    if (s_testMode) {
        ++s_asked;
        if (s_fonts.isEmpty())
            return std::nullopt;
        return s_fonts.takeFirst();
    }
    bool ok = false;
    const ModalScope scope(nullptr);
    // The ok flag, not the font, tells a cancel, since getFont returns a font either way.
    const QFont f = QFontDialog::getFont(&ok, current, parent);
    if (!ok)
        return std::nullopt;
    return f;
}

void StyleDialogs::setTestMode(bool on)
{
    s_testMode = on;
    s_colours.clear();
    s_fonts.clear();
    s_asked = 0;
}

void StyleDialogs::queueColour(const QColor &c)
{
    s_colours.append(c);
}

void StyleDialogs::queueFont(const QFont &f)
{
    s_fonts.append(f);
}

int StyleDialogs::takeAsked()
{
    return std::exchange(s_asked, 0);
}
