#pragma once

#include <QObject>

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
    int m_open = 0;
};
