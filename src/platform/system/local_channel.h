#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// Short requests between copies of the program run by one user: a Unix
// domain socket in the private runtime folder, or a named pipe limited to
// the user on Windows. Each end checks that the other runs as the same user.
class LocalListener : public QObject
{
    Q_OBJECT
public:
    explicit LocalListener(QObject *parent = nullptr);
    ~LocalListener() override;

    // Listens at address, in place of any socket left there (by a copy that
    // crashed). A request longer than maxBytes is cut there. False, with
    // *error set, when it cannot listen.
    bool listen(const QString &address, qsizetype maxBytes, QString *error);

signals:
    // A copy run by this user sent these bytes and hung up.
    void received(const QByteArray &bytes);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

enum class LocalSendResult
{
    Sent,
    NoListener, // nobody listens there
    OtherUser, // a listener of another user: told nothing
};

// Sends the bytes to the listener at address and hangs up; waits at most
// waitMs for the connection and for the bytes to go.
LocalSendResult sendLocalRequest(const QString &address, const QByteArray &bytes, int waitMs);
