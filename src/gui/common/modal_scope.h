#pragma once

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
    virtual void UpdateTopMosts(bool flag) = 0;

protected:
    ~ModalHost() = default;
};

// Clears the tray flag and takes the topmost windows down for its lifetime;
// at its end puts the topmost windows back, then sets the flag again.
class ModalScope
{
public:
    explicit ModalScope(ModalHost *host);
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;

private:
    ModalHost *m_host;
};
