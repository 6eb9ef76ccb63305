/*
 * Watches clipboard changes for the capture gesture and delivers the captured text. Each change is
 * sampled (time, preference, lockout, left Ctrl, secret formats, text) and fed to CaptureGesture.
 * When the gesture reports a start, a single-shot timer runs, and its timeout asks the gesture for
 * the finished text. That text either goes straight into the preferred note, with a pop-up and a
 * short tray lockout, or is offered in a lazily made CaptureDialog whose OK runs confirmDialog.
 * m_dialogOpen is shared state: it locks out new gestures and makes the dialog the parent of error
 * prompts.
 */
#include "gui/capture/clipboard_capture.h"

#include "core/capture/capture_choices.h"
#include "core/io/file_messages.h"
#include "core/notes/note_names.h"
#include "core/notes/note_store.h"
#include "core/notes/note_text.h"
#include "core/settings/preferences_state.h"
#include "gui/capture/capture_dialog.h"
#include "gui/capture/capture_host.h"
#include "gui/common/desktop_popup.h"
#include "gui/common/modal_scope.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "platform/platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QScreen>
#include <QTimer>

ClipboardCapture::ClipboardCapture(CaptureHost *host, ModalHost *modal, Platform *platform, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_modal(modal)
    , m_platform(platform)
    , m_leftCtrl([platform] { return platform && platform->leftCtrlDown(); })
{
    m_captureTimer = new QTimer(this);
    m_captureTimer->setSingleShot(true);
    m_captureTimer->setInterval(CaptureGesture::WindowMs);
    connect(m_captureTimer, &QTimer::timeout, this, &ClipboardCapture::captureTimerFired);
    m_lockoutTimer = new QTimer(this);
    // lockoutTick ends the lockout on its fifth tick, so the tray stays disabled for about one
    // second.
    m_lockoutTimer->setInterval(200);
    connect(m_lockoutTimer, &QTimer::timeout, this, &ClipboardCapture::lockoutTick);
    // Without a clipboard no changes arrive here, but clipboardChanged can still be called
    // directly.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &ClipboardCapture::onClipboardChanged);
}

ClipboardCapture::~ClipboardCapture()
{
    // A lockout cut short must not leave the tray icon dead.
    if (m_lockoutTimer->isActive())
        m_modal->setTrayEnabled(true);
    // The QPointer is null once the pop-up has closed and deleted itself, so this deletes only a
    // pop-up still on screen.
    delete m_popup.data();
}

void ClipboardCapture::onClipboardChanged()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboardChanged(clipboard->mimeData());
}

void ClipboardCapture::clipboardChanged(const QMimeData *data)
{
    // A change with no mime data is not passed to the gesture at all.
    if (!data)
        return;
    ClipboardChange c;
    c.ms = QDateTime::currentMSecsSinceEpoch();
    c.enabled = m_host->capturePreferences().ClipCaptureEnabled;
    // Copies count as locked out while the tray is disabled (during a modal scope or a capture
    // lockout) or while the dialog is open.
    c.lockedOut = !m_modal->trayEnabled() || m_dialogOpen;
    c.leftCtrl = m_leftCtrl && m_leftCtrl();
    // Looked at only for a copy that could take part in a gesture.
    if (c.enabled && !c.lockedOut && c.leftCtrl) {
        c.secret = isSecretClipboard(data->formats(), [data](const QString &f) { return data->data(f); });
        if (!c.secret && data->hasText())
            c.text = data->text();
    }
    // Only a Started step starts the timer. The gesture handles the other steps itself.
    if (m_gesture.change(c) == CaptureGesture::Step::Started)
        m_captureTimer->start();
}

void ClipboardCapture::captureTimerFired()
{
    m_captureTimer->stop();
    const QString defaultName = nextFreeDefaultName(m_host->captureStore().noteList());
    const std::optional<QString> text = m_gesture.timerFired();
    // timerFired has already consumed the gesture's state, so a gesture that produced no text, or
    // one ending while the dialog is open, is simply dropped.
    if (!text || m_dialogOpen)
        return;
    m_captured = *text;
    const PreferencesState &prefs = m_host->capturePreferences();
    // Without asking, the preferred note is used only if it is still among the capture targets.
    // addToExisting with confirmed false starts the lockout and shows the pop-up.
    if (!prefs.ClipCaptureAsk) {
        const NoteStore &store = m_host->captureStore();
        const QStringList targets = captureTargets(store.noteList(), store.notesPath());
        if (targets.contains(prefs.ClipNoteName)
            && addToExisting(prefs.ClipNoteName, prefs.ClipCaptureInsertText, false))
            return;
        // The note is gone, renamed, no longer plain, or could not take the
        // text: the user is asked instead, and the text is not lost.
    }
    showDialog(defaultName);
}

CaptureDialog *ClipboardCapture::dialog()
{
    // The dialog has no parent and is owned by m_dialog, so it dies with the watcher. Its confirm
    // callback routes OK back into confirmDialog.
    if (!m_dialog) {
        m_dialog = std::make_unique<CaptureDialog>();
        m_dialog->setConfirm([this] { return confirmDialog(); });
    }
    return m_dialog.get();
}

void ClipboardCapture::showDialog(const QString &defaultName)
{
    CaptureDialog *d = dialog();
    // The dialog's own scope takes the tray over from an automatic capture's lockout.
    m_lockoutTimer->stop();
    m_lockoutTicks = 0;
    const NoteStore &store = m_host->captureStore();
    // prepare must run before focusChoice so the focus follows the radio that prepare checked.
    d->prepare(captureTargets(store.noteList(), store.notesPath()), m_host->captureChoices());
    d->setNewName(defaultName);
    d->focusChoice();
    // Set before exec, so copies made while the dialog is up are locked out and error prompts use
    // the dialog as their parent.
    m_dialogOpen = true;
    {
        const ModalScope scope(m_modal);
        // Copied in another program: this one is brought to the front once
        // the dialog is up.
        QTimer::singleShot(0, d, [this, d] {
            d->raise();
            d->activateWindow();
            if (m_platform && d->windowHandle())
                m_platform->forceForeground(d->windowHandle());
        });
        d->exec();
    }
    m_dialogOpen = false;
}

bool ClipboardCapture::confirmDialog()
{
    CaptureDialog *d = dialog();
    const CaptureChoices c = d->choices();
    // Choices are remembered on every OK press, even one whose write then fails and keeps the
    // dialog open.
    m_host->rememberCaptureChoices(c);
    if (!c.CreateNew)
        return !c.Note.isEmpty() && addToExisting(c.Note, c.InsertText, true);
    if (addToNew(d->newName()))
        return true;
    // A refused name keeps the dialog open with the name selected for correction.
    d->focusName();
    return false;
}

bool ClipboardCapture::addToExisting(const QString &note, bool insert, bool confirmed)
{
    // An automatic capture has no window of its own, so its errors get no parent.
    QWidget *parent = m_dialogOpen ? static_cast<QWidget *>(dialog()) : nullptr;
    NoteStore &store = m_host->captureStore();
    if (!confirmed) {
        // The rest of the repeated copies fall into the lockout.
        m_modal->setTrayEnabled(false);
        m_lockoutTicks = 0;
        m_lockoutTimer->start();
    }
    const bool shown = note == m_host->shownNoteName();
    // What was typed into the shown note goes to its file first, so that the
    // reload below brings it back with the capture. When it cannot be
    // saved, its file is left alone.
    if (shown && !m_host->saveShownNote())
        return false;
    const QString path = store.textPath(note);
    std::optional<NoteFileText> old;
    // A note whose text starts with the to-do marker, or one that exists only as a locked file, is
    // refused without a prompt. An automatic capture then falls back to the dialog.
    if (QFileInfo::exists(path)) {
        old = readNoteFile(path);
        if (!old) {
            Prompts::error(parent, unableToReadText(path));
            return false;
        }
        if (startsWithToDoMarker(old->text.left(16).toUtf8()))
            return false;
    } else if (QFileInfo::exists(store.lockedPath(note))) {
        return false;
    }
    // When the text file does not exist yet, textWithCapture receives nullopt instead of old text.
    const QString text
        = textWithCapture(old ? std::optional<QString>(old->text) : std::nullopt, m_captured, insert);
    QString error;
    // The old file's encoding is kept, and a file written for the first time is UTF-8.
    if (!writeNoteTextFile(path, text, old ? old->encoding : TextEncoding::Utf8, &error)) {
        Prompts::error(parent, error);
        return false;
    }
    // The reload happens only after both the save and the write succeeded, as CaptureHost
    // requires.
    if (shown)
        m_host->reloadShownNote();
    m_host->refreshFloatingNote(note, path);
    // The pop-up marks only automatic captures. A dialog capture is confirmed by the dialog
    // closing.
    if (!confirmed)
        popUpCaptured();
    return true;
}

bool ClipboardCapture::addToNew(const QString &name)
{
    QWidget *parent = m_dialogOpen ? static_cast<QWidget *>(dialog()) : nullptr;
    NoteStore &store = m_host->captureStore();
    // The name is checked against the note list first. The file checks below run only when that
    // check passes.
    CaptureNameProblem problem = checkCaptureNoteName(name, store.noteList());
    // A file left in the folder under that name is not written over.
    if (problem == CaptureNameProblem::None
        && (QFileInfo::exists(store.textPath(name)) || QFileInfo::exists(store.lockedPath(name))))
        problem = CaptureNameProblem::Taken;
    if (problem == CaptureNameProblem::BadCharacter) {
        Prompts::error(
            parent, translateText(badCharacterMessage()) + QStringLiteral("\n\r\\ / : * ? \" < > |"));
        return false;
    }
    if (problem == CaptureNameProblem::Taken) {
        Prompts::error(parent, translateText(takenNameMessage()));
        return false;
    }
    QString error;
    // The file is written before the name is appended, so a failed write leaves the list
    // untouched.
    if (!writeNoteTextFile(store.textPath(name), capturedNoteText(m_captured), &error)) {
        Prompts::error(parent, error);
        return false;
    }
    store.appendName(name);
    // The list reaches the file at the close at the latest.
    if (!store.saveList(&error))
        Prompts::error(parent, error);
    m_host->noteListChanged();
    return true;
}

void ClipboardCapture::popUpCaptured()
{
    // A new capture's pop-up replaces any earlier one still on screen.
    delete m_popup.data();
    auto *popup = new DesktopPopup;
    m_popup = popup;
    popup->setObjectName(QStringLiteral("CapturePopup"));
    popup->setHeader(QStringLiteral("Quillmere"), QString());
    popup->setBody(translateText(QStringLiteral("Clipboard text has been captured!")));
    popup->setCloseButtonVisible(false);
    popup->setTimeToLive(2000);
    // Fading is on when there is no platform to ask, or when the platform supports window opacity.
    popup->setFades(!m_platform || m_platform->supportsOpacity());
    QRect workArea;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        workArea = screen->availableGeometry();
    // Without a primary screen the work area stays an empty QRect.
    popup->popUp(m_platform ? m_platform->taskBarEdge() : std::nullopt, workArea);
}

void ClipboardCapture::lockoutTick()
{
    // Counts 200 ms ticks. On the fifth, the timer stops and the tray is enabled again.
    if (++m_lockoutTicks < 5)
        return;
    m_lockoutTimer->stop();
    m_lockoutTicks = 0;
    m_modal->setTrayEnabled(true);
}
