#include "gui/shell/menu_loop.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

MenuLoopWatcher::MenuLoopWatcher(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

MenuLoopWatcher::~MenuLoopWatcher()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool MenuLoopWatcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && qobject_cast<QMenu *>(watched)
        && static_cast<QWidget *>(watched)->isWindow()) {
        if (type == QEvent::Show) {
            if (m_open++ == 0)
                emit entered();
        } else if (m_open > 0 && --m_open == 0) {
            emit exited();
        }
    }
    return QObject::eventFilter(watched, event);
}
