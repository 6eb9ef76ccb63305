#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The capture gesture: holding left Ctrl+C makes the keyboard repeat the
// copy, so the same text arrives twice within a second while left Ctrl is
// down. A single short Ctrl+C never captures.

// One change of the clipboard as the watcher saw it.
struct ClipboardChange
{
    qint64 ms = 0; // when it happened
    std::optional<QString> text; // nullopt: the clipboard holds no text
    bool leftCtrl = false; // left Ctrl down at that moment
    bool lockedOut = false; // a modal window is open, or a capture just ran
    bool enabled = true; // "Enable Clipboard Capture"
    bool secret = false; // the owner marked the content secret
};

class CaptureGesture
{
public:
    static constexpr int WindowMs = 1000;

    enum class Step
    {
        Ignored, // not a copy that takes part in a gesture
        Started, // the first copy: start the capture timer
        Confirmed, // the same text again while the timer runs
        Other, // another text while the timer runs: no confirmation
    };

    Step change(const ClipboardChange &c);
    // The capture timer fired: the captured text when the gesture was
    // confirmed. Ends the gesture either way.
    std::optional<QString> timerFired();
    bool running() const { return m_running; }
    qint64 startedAt() const { return m_startedAt; }
    const QString &capturedText() const { return m_text; }

private:
    QString m_text;
    qint64 m_startedAt = 0;
    bool m_running = false;
    bool m_confirmed = false;
};

// The gesture run over a sequence of changes, the capture timer firing
// WindowMs after each start: the texts it captures, in order.
QStringList capturesOf(const QList<ClipboardChange> &changes);

// Whether the clipboard's owner marked its content as not to be recorded:
// password managers on Linux set x-kde-passwordManagerHint to "secret"; on
// Windows a few formats ask clipboard monitors to skip the content.
// dataOf gives the bytes of one of the formats.
bool isSecretClipboard(const QStringList &formats, const std::function<QByteArray(const QString &)> &dataOf);

// --- where captured text goes

// The notes a capture may add to, in list order: plain notes and notes
// without a file yet; never to-do lists or locked notes.
QStringList captureTargets(const QStringList &noteList, const QString &notesPath);

// The captured text as a note's text: its line breaks, CR LF, CR or LF,
// become the editor's; the file writer turns each into CR LF.
QString capturedNoteText(const QString &captured);

// The note's text after a capture (editor form, "\n" between lines).
// oldText: the note's text, nullopt when it has no file. insert: the
// captured text goes first, else it is appended; an empty line separates it
// from the old lines.
QString textWithCapture(const std::optional<QString> &oldText, const QString &captured, bool insert);

// Why a name typed for a new note from a capture is refused.
enum class CaptureNameProblem
{
    None,
    BadCharacter, // a forbidden or control character, or no name at all
    Taken, // a note of that name exists (A-Z folded)
};
CaptureNameProblem checkCaptureNoteName(const QString &name, const QStringList &noteList);
// The error box's text for a problem (untranslated; the caller translates
// the first line).
QString badCharacterMessage();
QString takenNameMessage();
