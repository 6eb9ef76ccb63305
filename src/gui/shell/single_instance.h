#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user and program folder. A second copy finds the
// first through a local socket, tells it to show its notes, and ends; it
// reads and writes none of the program's files on the way.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another copy runs: it has been told, and this copy ends.
    // Otherwise this copy becomes the running one and listens.
    bool handOver();

    // The socket's name: the user and a digest of the program folder.
    static QString serverName(const QString &programFolder);

signals:
    // In the running copy: another copy has handed over and ended.
    void InstanceDestroyed();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
