/*
 * Drives the portal's two-step bind as a small state machine. bind resets, subscribes to Activated
 * once, and calls CreateSession. takeResponse reads the session handle, calls BindShortcuts, then
 * marks the shortcut bound. Before each call, expectResponse subscribes to Response on the
 * predicted request path, so an early answer is not missed. A generation counter, raised by
 * release and fail, leaves replies to calls begun earlier unread. Any call error or non-zero
 * response goes through fail, which closes the session and returns to Idle.
 */
#include "platform/portal/portal_shortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its details.
struct ShortcutEntry
{
    QString id;
    QVariantMap details;
};
using ShortcutEntries = QList<ShortcutEntry>;

} // namespace

// The macro specializes a Qt template, so it must stand outside any namespace; it lets a QVariant
// hold one entry or the list of them.
Q_DECLARE_METATYPE(ShortcutEntry)
Q_DECLARE_METATYPE(ShortcutEntries)

namespace {

// Writes an entry as the D-Bus struct (sa{sv}); once registered, the list of entries is marshalled
// as the array around it.
QDBusArgument &operator<<(QDBusArgument &out, const ShortcutEntry &entry)
{
    out.beginStructure();
    out << entry.id << entry.details;
    out.endStructure();
    return out;
}

// Reads the fields in the order operator<< writes them; both must follow the struct's signature.
const QDBusArgument &operator>>(const QDBusArgument &in, ShortcutEntry &entry)
{
    in.beginStructure();
    in >> entry.id >> entry.details;
    in.endStructure();
    return in;
}

// The static initializer runs the registration once per process, however many objects are built;
// the types must be known before BindShortcuts marshals the list.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<ShortcutEntry>();
        qDBusRegisterMetaType<ShortcutEntries>();
        return true;
    }();
    Q_UNUSED(registered);
}

// Code 1 is the user's refusal; any other non-zero code, e.g. 2, reads "the request ended without
// a result (2)".
QString responseText(uint response)
{
    if (response == 1)
        return QStringLiteral("the request was declined");
    return QStringLiteral("the request ended without a result (%1)").arg(response);
}

} // namespace

PortalShortcut::PortalShortcut(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    registerTypes();
}

// Closes a session still open at the service and stops listening for a pending Response.
PortalShortcut::~PortalShortcut()
{
    release();
}

QString PortalShortcut::requestPath(const QString &token) const
{
    // The portal names a request after the caller's unique bus name
    // (":1.42" becomes "1_42") and the token the caller chose, so the
    // caller can listen before it calls and miss no answer.
    QString sender = m_bus.baseService();
    // The colon is dropped and the dots are replaced because object path elements may only hold
    // letters, digits and underscores.
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return PortalPath + QStringLiteral("/request/") + sender + u'/' + token;
}

// Any earlier subscription is dropped first, so only one request is listened for at a time. The
// counter makes each token new within this object: the third call gives a token ending in _3.
QString PortalShortcut::expectResponse()
{
    stopExpecting();
    const QString token = QStringLiteral("quillmere_%1").arg(++m_tokens);
    m_pendingRequest = requestPath(token);
    m_bus.connect(Service, m_pendingRequest, RequestInterface, QStringLiteral("Response"), this,
        SLOT(takeResponse(uint, QVariantMap)));
    return token;
}

void PortalShortcut::stopExpecting()
{
    // Disconnect must repeat the connect's exact arguments to find it; with no pending request
    // there is nothing to undo.
    if (m_pendingRequest.isEmpty())
        return;
    m_bus.disconnect(Service, m_pendingRequest, RequestInterface, QStringLiteral("Response"), this,
        SLOT(takeResponse(uint, QVariantMap)));
    m_pendingRequest.clear();
}

void PortalShortcut::bind(const QString &id, const QString &description, const QString &preferredTrigger)
{
    // release raises the generation first, so replies to a bind begun earlier are ignored.
    release();
    // Without a bus, failed is emitted at once, inside bind itself.
    if (!m_bus.isConnected()) {
        fail(QStringLiteral("no session bus"));
        return;
    }
    // Activated is subscribed once on the portal path and filtered per session in takeActivated.
    // If connect fails, m_listening stays false and the next bind tries again.
    if (!m_listening) {
        m_listening = m_bus.connect(Service, PortalPath, ShortcutsInterface, QStringLiteral("Activated"),
            this, SLOT(takeActivated(QDBusMessage)));
    }
    m_id = id;
    m_description = description;
    m_trigger = preferredTrigger;
    // Set before the call so that takeResponse knows which answer it is reading.
    m_step = Step::CreatingSession;
    const QString token = expectResponse();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    // The counter was just raised by expectResponse, so the session token shares the request's
    // number.
    options.insert(
        QStringLiteral("session_handle_token"), QStringLiteral("quillmere_session_%1").arg(m_tokens));
    callPortal(QStringLiteral("CreateSession"), { options });
}

// The method's direct reply is only the request handle; the outcome arrives later as Response.
void PortalShortcut::callPortal(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, PortalPath, ShortcutsInterface, method);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // A reply arriving after release or fail, both of which raise m_generation, is dropped rather
    // than reporting a stale error or moving the listener.
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        // Scheduled before any early return, so the watcher is freed whatever the outcome.
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            // Some errors carry only a name, which is used when the message is empty.
            fail(reply.error().message().isEmpty() ? reply.error().name() : reply.error().message());
            return;
        }
        // A portal older than the handle tokens answers on a path of its
        // own choosing: listen there instead.
        const QString handle = reply.value().path();
        // An empty handle keeps the predicted path.
        if (!handle.isEmpty() && handle != m_pendingRequest) {
            stopExpecting();
            m_pendingRequest = handle;
            m_bus.connect(Service, handle, RequestInterface, QStringLiteral("Response"), this,
                SLOT(takeResponse(uint, QVariantMap)));
        }
    });
}

// Each Response ends its request, so the listener is dropped first; a following step subscribes
// anew.
void PortalShortcut::takeResponse(uint response, const QVariantMap &results)
{
    stopExpecting();
    if (response != 0) {
        fail(responseText(response));
        return;
    }
    if (m_step == Step::CreatingSession) {
        // The handle comes as a string; some services send an object path.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        // An object-path variant gives its path, and any other variant is read as a string; an
        // empty result fails the bind.
        m_session
            = handle.canConvert<QDBusObjectPath>() && handle.userType() == qMetaTypeId<QDBusObjectPath>()
            ? handle.value<QDBusObjectPath>().path()
            : handle.toString();
        if (m_session.isEmpty()) {
            fail(QStringLiteral("the shortcut service gave no session"));
            return;
        }
        m_step = Step::Binding;
        QVariantMap details;
        details.insert(QStringLiteral("description"), m_description);
        if (!m_trigger.isEmpty())
            details.insert(QStringLiteral("preferred_trigger"), m_trigger);
        // A single entry with the stored id. The empty string passed after it is the parent window
        // argument, left unset.
        const ShortcutEntries shortcuts { { m_id, details } };
        QVariantMap options;
        // expectResponse runs before callPortal, so the listener is in place before the answer can
        // come.
        options.insert(QStringLiteral("handle_token"), expectResponse());
        callPortal(QStringLiteral("BindShortcuts"),
            { QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString(),
                options });
        return;
    }
    // A Response arriving in any other step is not acted on.
    if (m_step == Step::Binding) {
        m_step = Step::Bound;
        emit bound();
    }
}

void PortalShortcut::takeActivated(const QDBusMessage &message)
{
    // Activated (o session_handle, s shortcut_id, t timestamp, a{sv} options).
    const QVariantList arguments = message.arguments();
    // A press may come before the bind's own answer has been read.
    if ((m_step != Step::Bound && m_step != Step::Binding) || arguments.size() < 2)
        return;
    // The handle is compared as path text, whether it came as an object path or as a string.
    const QVariant session = arguments.at(0);
    const QString sessionPath = session.userType() == qMetaTypeId<QDBusObjectPath>()
        ? session.value<QDBusObjectPath>().path()
        : session.toString();
    // Presses for another session or another shortcut id are ignored.
    if (sessionPath != m_session || arguments.at(1).toString() != m_id)
        return;
    QVariantMap options;
    // The options map arrives as an unread QDBusArgument and must be demarshalled; without it,
    // activated gets an empty array.
    if (arguments.size() > 3 && arguments.at(3).userType() == qMetaTypeId<QDBusArgument>())
        options = qdbus_cast<QVariantMap>(arguments.at(3).value<QDBusArgument>());
    emit activated(options.value(QStringLiteral("activation_token")).toString().toUtf8());
}

// Raising the generation drops the reply of a call still running, so one failure is reported only
// once.
void PortalShortcut::fail(const QString &why)
{
    stopExpecting();
    closeSession();
    m_step = Step::Idle;
    ++m_generation;
    emit failed(why);
}

// Close is sent without waiting; the handle is forgotten at once, so a second call sends nothing.
void PortalShortcut::closeSession()
{
    if (m_session.isEmpty())
        return;
    m_bus.asyncCall(
        QDBusMessage::createMethodCall(Service, m_session, SessionInterface, QStringLiteral("Close")));
    m_session.clear();
}

// Does the same as fail but emits nothing.
void PortalShortcut::release()
{
    ++m_generation;
    stopExpecting();
    closeSession();
    m_step = Step::Idle;
}
