// The capture gesture over any sequence of clipboard changes: a text is
// captured only when it came twice within the capture window from copies
// that could take part (capture on, left Ctrl down, no lockout, not marked
// secret), and a text seen only otherwise is never captured.
#include "fuzz_check.h"

#include "core/capture/capture_rules.h"

#include <QHash>

namespace {

bool eligible(const ClipboardChange &c)
{
    return c.enabled && c.text && c.leftCtrl && !c.lockedOut && !c.secret;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    // A few texts to copy, so that repeats are common; the last is the
    // input's own bytes.
    const QString texts[]
        = { QStringLiteral("a"), QStringLiteral("A"), QString(), QString::fromUtf8(in.take(16)) };
    QList<ClipboardChange> changes;
    qint64 ms = 0;
    while (!in.empty() && changes.size() < 200) {
        ClipboardChange c;
        // Steps of 0 to 1,275 ms, so that the window's edge is hit often.
        ms += qint64(in.byte()) * 5;
        c.ms = ms;
        const unsigned char flags = in.byte();
        if (flags & 1)
            c.text = texts[(flags >> 5) & 3];
        c.leftCtrl = flags & 2;
        c.lockedOut = flags & 4;
        c.enabled = !(flags & 8);
        c.secret = flags & 16;
        changes.append(c);
    }

    const QStringList captured = capturesOf(changes);
    FUZZ_CHECK(captured == capturesOf(changes));

    // How many copies could take part, per text; a capture uses two.
    QHash<QString, int> takingPart;
    qsizetype eligibleCount = 0;
    for (const ClipboardChange &c : std::as_const(changes))
        if (eligible(c)) {
            ++takingPart[*c.text];
            ++eligibleCount;
        }
    FUZZ_CHECK(captured.size() * 2 <= eligibleCount);
    QHash<QString, int> capturesPerText;
    for (const QString &t : captured) {
        FUZZ_CHECK(takingPart.value(t) >= 2);
        FUZZ_CHECK(++capturesPerText[t] * 2 <= takingPart.value(t));
    }

    // Each capture has a pair behind it: two copies of its text that could
    // take part, the second within the window after the first.
    for (const QString &t : std::as_const(captured)) {
        bool paired = false;
        for (qsizetype i = 0; i < changes.size() && !paired; ++i) {
            if (!eligible(changes[i]) || *changes[i].text != t)
                continue;
            for (qsizetype j = i + 1; j < changes.size() && !paired; ++j)
                paired = changes[j].ms < changes[i].ms + CaptureGesture::WindowMs && eligible(changes[j])
                    && *changes[j].text == t;
        }
        FUZZ_CHECK(paired);
    }
    return 0;
}
