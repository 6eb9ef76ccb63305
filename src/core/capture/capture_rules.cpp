#include "core/capture/capture_rules.h"

#include "core/notes/note_kind.h"
#include "core/notes/note_names.h"

CaptureGesture::Step CaptureGesture::change(const ClipboardChange &c)
{
    if (!c.enabled || !c.text || !c.leftCtrl || c.lockedOut || c.secret)
        return Step::Ignored;
    if (m_running) {
        if (*c.text != m_text)
            return Step::Other;
        m_confirmed = true;
        return Step::Confirmed;
    }
    m_text = *c.text;
    m_startedAt = c.ms;
    m_running = true;
    m_confirmed = false;
    return Step::Started;
}

std::optional<QString> CaptureGesture::timerFired()
{
    const bool confirmed = m_running && m_confirmed;
    m_running = false;
    m_confirmed = false;
    if (!confirmed)
        return std::nullopt;
    return m_text;
}

QStringList capturesOf(const QList<ClipboardChange> &changes)
{
    QStringList out;
    CaptureGesture g;
    auto fireIfDue = [&](qint64 now) {
        if (g.running() && now >= g.startedAt() + CaptureGesture::WindowMs) {
            if (auto text = g.timerFired())
                out << *text;
        }
    };
    for (const ClipboardChange &c : changes) {
        fireIfDue(c.ms);
        g.change(c);
    }
    if (g.running()) {
        if (auto text = g.timerFired())
            out << *text;
    }
    return out;
}

bool isSecretClipboard(const QStringList &formats, const std::function<QByteArray(const QString &)> &dataOf)
{
    for (const QString &f : formats) {
        if (f == QLatin1String("x-kde-passwordManagerHint")) {
            if (dataOf && dataOf(f).trimmed() == "secret")
                return true;
        } else if (f.contains(QLatin1String("ExcludeClipboardContentFromMonitorProcessing"))
            || f.contains(QLatin1String("Clipboard Viewer Ignore"))) {
            // Their presence is the request; their data does not matter.
            return true;
        }
    }
    return false;
}

QStringList captureTargets(const QStringList &noteList, const QString &notesPath)
{
    QStringList out;
    for (const QString &name : noteList) {
        if (isPlainKind(noteKind(notesPath, name)))
            out << name;
    }
    return out;
}

QString capturedNoteText(const QString &captured)
{
    QString add = captured;
    add.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    add.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return add;
}

QString textWithCapture(const std::optional<QString> &oldText, const QString &captured, bool insert)
{
    const QString add = capturedNoteText(captured);
    const QString old = oldText.value_or(QString());
    if (insert)
        return old.isEmpty() ? add + QLatin1Char('\n') : add + QLatin1String("\n\n") + old;
    return old.isEmpty() ? QLatin1Char('\n') + add : old + QLatin1String("\n\n") + add;
}

CaptureNameProblem checkCaptureNoteName(const QString &name, const QStringList &noteList)
{
    if (!isValidNoteName(name))
        return CaptureNameProblem::BadCharacter;
    if (indexOfNoteName(noteList, name) >= 0)
        return CaptureNameProblem::Taken;
    return CaptureNameProblem::None;
}

QString badCharacterMessage()
{
    return QStringLiteral("A Note name cannot contain any of the following characters:");
}

QString takenNameMessage()
{
    return QStringLiteral("A Note with that name already exists. Please enter a new name.");
}
