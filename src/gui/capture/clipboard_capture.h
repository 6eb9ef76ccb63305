#pragma once

#include "core/capture/capture_rules.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class CaptureHost;
class DesktopPopup;
class ModalHost;
class Platform;
class QMimeData;
class QTimer;
class CaptureDialog;

// Watches the clipboard for the capture gesture (left Ctrl+C held) and puts
// the captured text where the preferences or the user say. Made only while
// capture is enabled, so that an idle program is not woken by copies.
class ClipboardCapture : public QObject
{
    Q_OBJECT
public:
    ClipboardCapture(CaptureHost *host, ModalHost *modal, Platform *platform, QObject *parent = nullptr);
    ~ClipboardCapture() override;

    // The left Ctrl state; the platform's unless replaced (tests).
    void setLeftCtrlProbe(std::function<bool()> probe) { m_leftCtrl = std::move(probe); }

    // One change of the clipboard: its content now.
    void clipboardChanged(const QMimeData *data);
    // The capture timer: one second after a gesture began.
    void captureTimerFired();
    bool gestureRunning() const { return m_gesture.running(); }

    // Adds the captured text to an existing note; confirmed: from the
    // dialog, else automatic (pop-up, lockout). False when nothing was
    // written: the text is still here to be put elsewhere.
    bool addToExisting(const QString &note, bool insert, bool confirmed);
    // Creates a note of that name holding the captured text.
    bool addToNew(const QString &name);
    const QString &capturedText() const { return m_captured; }
    void setCapturedText(const QString &text) { m_captured = text; }

    // Made on first use.
    CaptureDialog *dialog();

private:
    void onClipboardChanged();
    void showDialog(const QString &defaultName);
    bool confirmDialog();
    void popUpCaptured();
    void lockoutTick();

    CaptureHost *m_host;
    ModalHost *m_modal;
    Platform *m_platform;
    std::function<bool()> m_leftCtrl;
    CaptureGesture m_gesture;
    QString m_captured;
    QTimer *m_captureTimer;
    QTimer *m_lockoutTimer; // 200 ms ticks while copies are locked out after a capture
    int m_lockoutTicks = 0;
    std::unique_ptr<CaptureDialog> m_dialog;
    bool m_dialogOpen = false;
    // The "captured" pop-up still on screen: a new capture replaces it, and
    // it goes with the watcher rather than outliving the program.
    QPointer<DesktopPopup> m_popup;
};
