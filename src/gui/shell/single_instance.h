#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class LocalListener;
class QLockFile;

// One running copy per user and display: a second start on the same screen
// means "show my notes", whichever program folder it would use. A second
// copy finds the first through a local socket, tells it to show its notes,
// and ends; it reads and writes none of the program's files on the way.
// Without a display to share (the offscreen platform), copies over different
// program folders run side by side.
// The socket lies in a folder only the user can enter, and each end checks
// that the other runs as the same user: another user's copy is never told
// anything, and never tells this one. Where no such folder can be had
// (another user made its place first), copies cannot find each other: the
// running copy then holds a lock file in its program folder, and a second
// copy on that folder ends without telling it, so that two copies never
// save over each other's files.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // What a second start asks of the running copy.
    enum class Request
    {
        Show,
        Toggle
    };

    // True when another copy runs: it has been told, and this copy ends.
    // Otherwise this copy becomes the running one and listens.
    bool handOver(Request request = Request::Show);

    // The request a command line makes: "--toggle" shows the notes when
    // hidden and hides them when shown, for a desktop shortcut where no
    // hot key can be grabbed.
    static Request requestOf(const QStringList &arguments);

    // The socket's name: the user and a digest of the display, or of the
    // program folder when display is empty.
    static QString serverName(const QString &display, const QString &programFolder);
    // The display this copy shows its windows on, as the window system
    // names it ("x11::0", "wayland:wayland-0"); empty where there is none.
    static QString currentDisplay();

    // The lock file of the copy running on a program folder, held while
    // copies cannot meet through the socket.
    static QString folderLockPath(const QString &programFolder);

signals:
    // In the running copy: another copy asked to show the notes, handed
    // over and ended.
    void showRequested();
    // In the running copy: another copy asked to toggle the notes.
    void toggleRequested();
    // In the running copy, just before one of the two above: the other copy
    // was started with an activation token (XDG_ACTIVATION_TOKEN), which
    // lets the notes take the focus on a compositor that keeps it from
    // programs.
    void activationTokenReceived(const QByteArray &token);

private:
    // Whether this copy may run: it holds the program folder's lock, or
    // the lock cannot be made (a read-only folder, where nothing is saved).
    bool takeFolderLock(const QString &why);
    // A copy runs on the program folder under its lock.
    bool folderLockHeldByOther() const;

    QString m_programFolder;
    QString m_name;
    LocalListener *m_server = nullptr;
    std::unique_ptr<QLockFile> m_folderLock;
};
