#pragma once

#include <QPointer>

class QWidget;

// While a modal dialog or menu of the program is open, the tray icon takes no
// clicks (its tray-enabled flag is clear) and the program's topmost windows
// step down, so that the dialog is not hidden behind them. Every window that
// opens one goes through here.
class ModalHost
{
public:
    virtual bool trayEnabled() const = 0;
    virtual void setTrayEnabled(bool on) = 0;
    // Topmost windows on (true) or off (false), as far as their settings say.
    virtual void updateTopmost(bool flag) = 0;
    // The window the program's dialogs belong to (the notes window), or null.
    // While it is shown, a dialog with no shown window of its own to stand
    // over is made transient for it, so that the window manager keeps the
    // dialog above it and hands the focus back to it, not to another of the
    // program's windows.
    virtual QWidget *dialogOwner() { return nullptr; }
    // A dialog opened from the owner has closed: the keyboard goes back to
    // the control that takes typing.
    virtual void focusAfterDialog() { }

protected:
    ~ModalHost() = default;
};

// Clears the tray flag and takes the topmost windows down for its lifetime;
// at its end puts the topmost windows back, then sets the flag again. Scopes
// nest: only the outermost one with a host takes down and puts back, so that
// nothing rises above a dialog while another is still open under it. A modal
// window shown meanwhile stands over (is transient for) its parent, the
// dialog under it or the host's owner, the first of them that is shown; at
// the end the window that was active when the scope opened has the keyboard
// again. Without a host (the message boxes and file dialogs of Prompts) only
// the last two hold.
class ModalScope
{
public:
    explicit ModalScope(ModalHost *host);
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;

    // A scope with a host is open: the topmost windows stay down until the
    // last one ends.
    static bool isOpen();
    // Puts the open modal dialog back on top: a window shown while it is
    // open (the notes window put back by Apply) is laid above it.
    static void keepDialogOnTop();

private:
    ModalHost *m_host;
    QPointer<QWidget> m_active;
    friend class DialogParenting;
};
