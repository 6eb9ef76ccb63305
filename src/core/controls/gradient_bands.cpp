#include "core/controls/gradient_bands.h"

#include <algorithm>
#include <cstdlib>

namespace {

int channelAt(qint64 start100, qint64 delta100, qint64 bands, qint64 i)
{
    const qint64 v = ((delta100 / bands) * i) / 100 + start100 / 100;
    return int(((v % 256) + 256) % 256);
}

} // namespace

QList<GradientBand> gradientBands(GradientRgb from, GradientRgb to, int length)
{
    QList<GradientBand> out;
    if (from == to || length <= 0)
        return out;
    // Channels in hundredths, as the steps are computed.
    const qint64 a[3] = { qint64(from.red) * 100, qint64(from.green) * 100, qint64(from.blue) * 100 };
    const qint64 d[3] = { (qint64(to.red) - from.red) * 100, (qint64(to.green) - from.green) * 100,
        (qint64(to.blue) - from.blue) * 100 };
    const qint64 m = std::max({ std::llabs(d[0]), std::llabs(d[1]), std::llabs(d[2]) });
    const qint64 len = length;
    const qint64 step = m >= len * 100 ? 1 : ((m / 100) + len - 1) * 100 / m;
    const qint64 bands = len / step;
    out.reserve(int(bands + 1));
    for (qint64 i = 0; i <= bands; ++i) {
        const qint64 offset = i * step;
        const qint64 size = (i + 1) * step > len ? len - offset : step;
        if (size <= 0)
            continue;
        out.append({ int(offset), int(size),
            { channelAt(a[0], d[0], bands, i), channelAt(a[1], d[1], bands, i),
                channelAt(a[2], d[2], bands, i) } });
    }
    return out;
}

int clampGradientPercent(int percent)
{
    return std::clamp(percent, 1, 100);
}

int gradientSplit(int length, int percent)
{
    const qint64 p = qint64(length) * percent / 100;
    return p == 0 ? 1 : int(p);
}

QList<GradientBand> panelGradientBands(
    GradientRgb color1, GradientRgb color2, GradientRgb color3, int length, int percent)
{
    if (length <= 0)
        return {};
    percent = clampGradientPercent(percent);
    if (percent == 100)
        return gradientBands(color1, color2, length);
    const int split = gradientSplit(length, percent);
    QList<GradientBand> out = gradientBands(color1, color2, split);
    for (GradientBand band : gradientBands(color2, color3, length - split)) {
        band.offset += split;
        out.append(band);
    }
    return out;
}
