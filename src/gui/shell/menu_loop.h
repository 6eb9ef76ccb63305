#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QMenu;

// Tells when a menu loop of the program starts (the first of its popup menus
// opens) and ends (the last one closes); submenus do not start a new loop.
class MenuLoopWatcher : public QObject
{
    Q_OBJECT
public:
    explicit MenuLoopWatcher(QObject *parent = nullptr);
    ~MenuLoopWatcher() override;

signals:
    void entered();
    void exited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void logShown(const QMenu *menu);

    int m_open = 0;
    // QUILLMERE_MENU_LOG: a file that receives the captions of every menu
    // shown, one line each, for the end-to-end tests that read what the
    // program shows in its own language. Empty: nothing is logged.
    QString m_logPath;
    QByteArray m_log;
};
