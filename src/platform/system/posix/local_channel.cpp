#include "platform/system/local_channel.h"

#include "platform/system/private_folder.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool toSocketAddress(const QString &address, sockaddr_un *out)
{
    const QByteArray path = QFile::encodeName(address);
    std::memset(out, 0, sizeof *out);
    out->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof out->sun_path)
        return false;
    std::memcpy(out->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits until fd is ready for events; false on a time-out or an error.
bool waitFor(int fd, short events, int waitMs)
{
    pollfd p { fd, events, 0 };
    int n;
    do {
        n = ::poll(&p, 1, waitMs);
    } while (n < 0 && errno == EINTR);
    return n == 1 && (p.revents & events);
}

// One connected copy: its bytes are kept up to the limit until it hangs up.
// A child of the listener, so that its socket closes with it.
class Peer : public QObject
{
public:
    Peer(int fd, QObject *parent)
        : QObject(parent)
        , fd(fd)
        , notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
    }
    ~Peer() override { ::close(fd); }

    const int fd;
    QSocketNotifier *const notifier;
    QByteArray bytes;
};

} // namespace

struct LocalListener::Private
{
    int fd = -1;
    QByteArray path;
    qsizetype maxBytes = 0;
};

LocalListener::LocalListener(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

LocalListener::~LocalListener()
{
    if (d->fd >= 0) {
        ::close(d->fd);
        ::unlink(d->path.constData());
    }
}

bool LocalListener::listen(const QString &address, qsizetype maxBytes, QString *error)
{
    sockaddr_un addr;
    if (!toSocketAddress(address, &addr)) {
        *error = QStringLiteral("the address %1 is too long for a local socket").arg(address);
        return false;
    }
    d->maxBytes = maxBytes;
    // A socket left by a copy that crashed answers nobody.
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0
        || ::chmod(addr.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    d->fd = fd;
    d->path = addr.sun_path;
    auto *incoming = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int peerFd = ::accept4(d->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (peerFd < 0)
                return; // none left (or a peer that went before it was taken)
            if (!localPeerIsCurrentUser(peerFd)) {
                ::close(peerFd);
                continue;
            }
            auto *peer = new Peer(peerFd, this);
            connect(peer->notifier, &QSocketNotifier::activated, this, [this, peer] {
                char buffer[256];
                for (;;) {
                    const ssize_t n = ::read(peer->fd, buffer, sizeof buffer);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                        return; // more to come
                    if (n > 0) {
                        // Past the limit the bytes are read and dropped.
                        const qsizetype room = d->maxBytes - peer->bytes.size();
                        peer->bytes.append(buffer, std::clamp<qsizetype>(room, 0, n));
                        continue;
                    }
                    // The peer hung up (or its socket failed): its request ends.
                    peer->notifier->setEnabled(false);
                    const QByteArray bytes = peer->bytes;
                    peer->deleteLater();
                    emit received(bytes);
                    return;
                }
            });
        }
    });
    return true;
}

LocalSendResult sendLocalRequest(const QString &address, const QByteArray &bytes, int waitMs)
{
    sockaddr_un addr;
    if (!toSocketAddress(address, &addr))
        return LocalSendResult::NoListener;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return LocalSendResult::NoListener;
    const auto done = [fd](LocalSendResult r) {
        ::close(fd);
        return r;
    };
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        // A listener with a full queue takes the connection a moment later.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return done(LocalSendResult::NoListener);
        int failure = 0;
        socklen_t length = sizeof failure;
        if (!waitFor(fd, POLLOUT, waitMs) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0
            || failure != 0)
            return done(LocalSendResult::NoListener);
    }
    if (!localPeerIsCurrentUser(fd))
        return done(LocalSendResult::OtherUser);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, waitMs)) {
            continue;
        } else {
            break;
        }
    }
    // Hanging up ends the request; what was sent stays for the listener.
    return done(LocalSendResult::Sent);
}
