#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Writes a file for a run, making its folder first; false when it fails.
bool writeTestFile(const QString &path, const QByteArray &bytes);
// A key's value in the bytes of an ini file, or "<missing>".
QByteArray iniValue(const QByteArray &file, const QByteArray &section, const QByteArray &key);

// An X session of our own for end-to-end runs: Xvfb on a free display,
// openbox, and trayer as the tray host. Every wait has a deadline; every
// process started here is stopped here, by its own handle, and nothing else.
class XSession
{
public:
    XSession();
    ~XSession();

    // Starts Xvfb and openbox; false with *error when either does not come up.
    bool start(QString *error);
    // Starts trayer and waits until the tray selection has an owner.
    bool startTray(QString *error);
    bool trayHostRunning() const;

    QString display() const { return m_display; }
    QProcessEnvironment environment() const;

    // Runs a helper (xdotool, import) to its end; its exit code, -1 on a
    // time-out or failed start.
    int run(const QString &program, const QStringList &args, int timeoutMs = 10000) const;

    // Waits until the condition holds, polling (and recording watched
    // opacity changes meanwhile); false at the deadline.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs);

    // Windows by WM_WINDOW_ROLE ("notes", "launch-panel", "splash").
    unsigned long windowByRole(const QString &role) const;
    // Every window with that role, in no particular order.
    QList<unsigned long> windowsByRole(const QString &role) const;
    bool isViewable(unsigned long window) const;
    // The window's place on the root window.
    QRect rootGeometry(unsigned long window) const;
    // _NET_WM_WINDOW_OPACITY as 0..255; -1 when not set.
    int opacity(unsigned long window) const;
    unsigned long activeWindow() const;
    // The docked tray icon of a client named name (a window with
    // _XEMBED_INFO below the tray host); 0 when none.
    unsigned long trayIcon(const QString &name) const;

    // Records every value a window's opacity takes from now on.
    void watchOpacity(unsigned long window);
    // Reads the changes that arrived; the values in order.
    QList<int> takeOpacityChanges();

    // A plain window of "another application", mapped and activated.
    unsigned long createOtherWindow();

    // Announces a compositing manager as one does, by owning the selection
    // _NET_WM_CM_S0 (nothing is composited: the programs only see one
    // announced), or withdraws the announcement.
    bool announceCompositor(bool on);
    // The managed windows, bottom to top (_NET_CLIENT_LIST_STACKING).
    QList<unsigned long> stackingOrder() const;
    // The managed window of that title (_NET_WM_NAME); 0 when none.
    unsigned long windowByTitle(const QString &title) const;
    // WM_TRANSIENT_FOR; 0 when not set.
    unsigned long transientFor(unsigned long window) const;
    // Whether _NET_WM_STATE holds the state ("_NET_WM_STATE_ABOVE").
    bool hasWmState(unsigned long window, const char *state) const;
    // announceCompositor(true), for a test that never withdraws it.
    bool claimCompositorSelection() { return announceCompositor(true); }
    // Returns once the window manager has handled what was sent to it before
    // (a frame-extents request of our own is answered in turn); false when
    // it does not answer.
    bool syncWithWindowManager();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_openbox;
    QProcess m_trayer;
};

// Stops a child process: SIGTERM, then SIGKILL after a grace time.
void stopProcess(QProcess &process, int graceMs = 3000);

// Copies text to the session's clipboard as a user's program would: xclip
// serves it in the foreground until the next copy takes the clipboard over,
// and then ends. The last owner is stopped with the object.
class ClipboardOwner
{
public:
    explicit ClipboardOwner(XSession &session)
        : m_session(session)
    {
    }
    ~ClipboardOwner() { stop(); }
    // True once the clipboard holds the text.
    bool copy(const QByteArray &text);
    void stop();

private:
    XSession &m_session;
    std::unique_ptr<QProcess> m_owner;
};

// One run of quillmere with a fresh program folder of its own (and a data
// folder of its own, so that nothing of the user's shows up), started in the
// session with the given Settings.ini; stopped when the object goes.
class QuillmereRun
{
public:
    QuillmereRun(XSession &session, const QString &executable, const QByteArray &settings);
    ~QuillmereRun();

    QString home() const { return m_home.path(); }
    // The program folder: the home unless set to another (a small file
    // system, say) before start().
    QString programFolder() const { return m_programFolder.isEmpty() ? home() : m_programFolder; }
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    // One more variable in the program's environment, before start().
    void setEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }
    // The program's stderr goes to this file instead of the test's, from
    // the next start().
    void setErrorFile(const QString &path) { m_errorFile = path; }
    QProcessEnvironment environment() const;
    // Starts the program; again after it ended, in the same folders.
    bool start();
    // Ends the program with SIGKILL, or with SIGTERM and a wait for its own
    // end (true when it ended by itself with status 0).
    void kill();
    bool terminate(int deadlineMs = 20000);
    // A second copy in the same folder; its exit code, -1 when it hung.
    int startSecondCopy(const QStringList &arguments = {}, int deadlineMs = 15000);
    QByteArray file(const QString &name) const;
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    XSession &m_session;
    QString m_executable;
    QTemporaryDir m_home;
    QString m_programFolder;
    QProcessEnvironment m_extra;
    QString m_errorFile;
    QProcess m_process;
};

// A D-Bus session bus of the test's own (dbus-daemon with a configuration
// written here, listening in a private folder), stopped by its handle.
class PrivateBus
{
public:
    PrivateBus() = default;
    ~PrivateBus();
    bool start(QString *error);
    // What DBUS_SESSION_BUS_ADDRESS says to reach it.
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QString m_address;
    QProcess m_daemon;
};
