/*
 * Counts the program's open top-level menus through an application-wide event filter: entered is
 * emitted when the count leaves zero and exited when it returns to zero. With a log path set, the
 * visible, non-separator captions of each shown menu become one tab-separated line, and the whole
 * accumulated log is rewritten on every show.
 */
#include "gui/shell/menu_loop.h"

#include "core/io/atomic_write.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

MenuLoopWatcher::MenuLoopWatcher(QObject *parent)
    : QObject(parent)
{
    m_logPath = qEnvironmentVariable("QUILLMERE_MENU_LOG");
    qApp->installEventFilter(this);
}

void MenuLoopWatcher::logShown(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            captions << a->text();
    m_log += captions.join(QLatin1Char('\t')).toUtf8() + '\n';
    writeFileAtomically(m_logPath, m_log);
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
            if (!m_logPath.isEmpty())
                logShown(static_cast<QMenu *>(watched));
            if (m_open++ == 0)
                emit entered();
        } else if (m_open > 0 && --m_open == 0) {
            emit exited();
        }
    }
    return QObject::eventFilter(watched, event);
}
