#include "gui/common/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QStringList>

namespace {

// Sans families drawn well at small sizes, in order of preference; the
// system's own sans serif when none is there.
const QStringList &smallSizeFamilies()
{
    static const QStringList families { QStringLiteral("DejaVu Sans Condensed"),
        QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Nimbus Sans"), QStringLiteral("Tahoma"), QStringLiteral("Segoe UI") };
    return families;
}

// Fonts are asked for each time a note or a to-do list is shown: the font
// database is listed once per family, not every time.
bool installed(const QString &family)
{
    static QHash<QString, bool> known;
    const auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool found = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, found);
    return found;
}

} // namespace

QFont legibleFont(const QFont &font)
{
    QFont drawn = font;
    if (!installed(font.family())) {
        for (const QString &family : smallSizeFamilies())
            if (installed(family)) {
                drawn.setFamilies({ family });
                break;
            }
        drawn.setStyleHint(QFont::SansSerif);
    }
    // Grown in points, so that what reads the size in points sees it too.
    const int pixels = QFontInfo(drawn).pixelSize();
    if (pixels > 0 && pixels < SmallestReadablePixelSize && drawn.pointSizeF() > 0)
        drawn.setPointSizeF(drawn.pointSizeF() * SmallestReadablePixelSize / pixels);
    return drawn;
}
