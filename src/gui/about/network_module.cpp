// The update check's download as a module of its own, loaded the first time
// a check runs: Qt Network (and the proxy and Kerberos libraries under it)
// stay out of the program's start.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// Starts a GET of url, never from a cache, following redirects only to as
// safe a scheme. The reply, made by parent's own network manager, emits
// finished(); past maxBytes it is aborted.
extern "C" Q_DECL_EXPORT QIODevice *quillmereNetGet(
    const QUrl &url, const QByteArray &userAgent, int timeoutMs, qint64 maxBytes, QObject *parent)
{
    auto *manager = parent->findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!manager)
        manager = new QNetworkAccessManager(parent);
    QNetworkRequest request { url };
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager->get(request);
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
            if (received > maxBytes)
                reply->abort();
        });
    return reply;
}

// The HTTP status of a finished reply; -1 when it failed.
extern "C" Q_DECL_EXPORT int quillmereNetStatus(QIODevice *device)
{
    auto *reply = qobject_cast<QNetworkReply *>(device);
    if (!reply || reply->error() != QNetworkReply::NoError)
        return -1;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Ends a reply still running; it then emits finished().
extern "C" Q_DECL_EXPORT void quillmereNetAbort(QIODevice *device)
{
    if (auto *reply = qobject_cast<QNetworkReply *>(device))
        reply->abort();
}
