#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

// Two syncthing instances that keep one folder equal between two paths, on
// this machine only: each has a home of its own (keys, config, database) in
// a temporary folder, its REST interface and its sync port on 127.0.0.1 at
// free ports, and knows the other by its loopback address. Discovery, relays,
// NAT, usage and crash reports and upgrades are off, so nothing leaves the
// machine. Both are children of the test, stopped by their own handles
// (SIGTERM, then SIGKILL) and nothing else.
class SyncPair
{
public:
    static QString folderId() { return QStringLiteral("quillmere-notes"); }

    // The two folders to keep equal (made when missing).
    SyncPair(const QString &pathA, const QString &pathB);
    ~SyncPair();
    SyncPair(const SyncPair &) = delete;
    SyncPair &operator=(const SyncPair &) = delete;

    // Makes the homes and starts both instances, then waits until each
    // answers on its REST interface and the two are connected. False when
    // they did not come up: skipReason() says why where syncthing is missing
    // or cannot run here (the test skips), else *error says what went wrong.
    bool start(QString *error);
    QString skipReason() const { return m_skipReason; }
    void stop();

    QString path(int side) const { return m_sides[side]->path; }
    QString deviceId(int side) const { return m_sides[side]->deviceId; }

    // Waits until both instances are idle with nothing left to pull or to
    // send, and the two folders hold the same files with the same bytes
    // (syncthing's own marker and temporary files aside). False at the
    // deadline; state() then says what still differed.
    bool waitInSync(QDeadlineTimer deadline);
    QString state() const { return m_state; }

    // A GET on one instance's REST interface: the body of a 200 answer, or
    // nullopt.
    std::optional<QByteArray> rest(int side, const QString &pathAndQuery) const;

private:
    struct Side
    {
        QString name; // "a" or "b"
        QString path;
        QString home;
        QString deviceId;
        quint16 guiPort = 0;
        quint16 listenPort = 0;
        QByteArray apiKey;
        QProcess process;
    };

    bool prepare(Side &side, QString *error);
    bool writeConfig(const Side &self, const Side &peer, QString *error) const;
    bool launch(Side &side);
    bool waitUntilAnswering(Side &side, QDeadlineTimer deadline, QString *error);
    bool connected(int side) const;
    // Empty when this side has nothing left to do, else what it still has.
    QString pending(int side) const;
    QString logTail(const Side &side) const;

    QTemporaryDir m_homes;
    std::array<std::unique_ptr<Side>, 2> m_sides;
    QString m_executable;
    QString m_configVersion;
    QString m_skipReason;
    QString m_state;
};
