#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusMessage;

// One system-wide shortcut through the desktop's shortcut service, the
// freedesktop portal's GlobalShortcuts interface on the session bus. A bind
// makes a session (CreateSession) and asks for the shortcut in it
// (BindShortcuts); each call answers with a request whose Response signal
// carries the outcome: 0 done, 1 the user declined, 2 another end. The
// desktop may show the user a dialog to pick or confirm the trigger, so
// the outcome can come much later. Activated then arrives whenever the
// user presses the shortcut, wherever the focus is.
class PortalShortcut : public QObject
{
    Q_OBJECT
public:
    explicit PortalShortcut(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalShortcut() override;

    // Asks for the shortcut id with its description and preferred trigger
    // (empty: the desktop asks the user). Replaces a bind made or begun
    // before: the old session is closed.
    void bind(const QString &id, const QString &description, const QString &preferredTrigger);
    // Closes the session; nothing more is reported.
    void release();

    bool isBound() const { return m_step == Step::Bound; }

signals:
    void bound();
    // The service is missing, refused, or the user declined; why, in words.
    void failed(const QString &why);
    // The shortcut was pressed; the token lets the window take the focus
    // on a compositor that keeps it from programs (empty when none came).
    void activated(const QByteArray &activationToken);

private slots:
    void takeResponse(uint response, const QVariantMap &results);
    void takeActivated(const QDBusMessage &message);

private:
    enum class Step
    {
        Idle,
        CreatingSession,
        Binding,
        Bound
    };
    // The request path the portal will use for a call made with token.
    QString requestPath(const QString &token) const;
    // Listens for the Response of the next request; returns its token.
    QString expectResponse();
    void stopExpecting();
    void callPortal(const QString &method, const QVariantList &arguments);
    void fail(const QString &why);
    void closeSession();

    QDBusConnection m_bus;
    Step m_step = Step::Idle;
    QString m_id;
    QString m_description;
    QString m_trigger;
    QString m_session;
    QString m_pendingRequest;
    quint64 m_generation = 0;
    quint64 m_tokens = 0;
    bool m_listening = false;
};
