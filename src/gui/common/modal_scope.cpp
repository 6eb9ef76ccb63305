#include "gui/common/modal_scope.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {
// The open scopes, the latest last. A scope held across an event loop (a
// dialog shown with open()) may end before one opened after it.
QList<ModalScope *> s_open;
// Marks a window whose transient parent was chosen here, to be chosen anew
// at its next showing.
constexpr char ParentChosen[] = "quillmereTransientChosen";
} // namespace

// Watches the windows shown while a scope is open. Qt makes a window with
// no parent widget transient for no window at all (X11: for the program's
// hidden group leader); the window manager then stacks it with every window
// of the program and, when it closes, hands the focus to whichever of them
// lies on top.
class DialogParenting : public QObject
{
public:
    static void start()
    {
        if (!s_filter)
            s_filter = new DialogParenting;
        qApp->installEventFilter(s_filter);
    }
    static void stop()
    {
        if (s_filter && qApp)
            qApp->removeEventFilter(s_filter);
    }
    // The host of the latest scope that has one.
    static ModalHost *host()
    {
        for (auto it = s_open.crbegin(); it != s_open.crend(); ++it)
            if ((*it)->m_host)
                return (*it)->m_host;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            choose(static_cast<QWidget *>(watched));
        return false;
    }

private:
    static inline DialogParenting *s_filter = nullptr;

    static bool shown(const QWidget *w) { return w && w->isVisible() && w->windowHandle(); }

    // The show event comes before the window is mapped, so the window
    // manager reads the choice made here.
    static void choose(QWidget *w)
    {
        if (!w->isWindow() || !w->isModal() || !w->windowHandle() || s_open.isEmpty())
            return;
        QWindow *window = w->windowHandle();
        const QWindow *current = window->transientParent();
        if (current && current->isVisible() && !w->property(ParentChosen).toBool())
            return;
        window->setTransientParent(standOver(w));
        w->setProperty(ParentChosen, true);
    }

    static QWindow *standOver(QWidget *w)
    {
        if (QWidget *parent = w->parentWidget(); parent && shown(parent->window()))
            return parent->window()->windowHandle();
        // The modal stack takes the new window only after its show event.
        if (QWidget *below = QApplication::activeModalWidget(); below != w && shown(below))
            return below->windowHandle();
        QWidget *owner = host() ? host()->dialogOwner() : nullptr;
        if (owner && shown(owner->window()))
            return owner->window()->windowHandle();
        return nullptr;
    }
};

ModalScope::ModalScope(ModalHost *host)
    : m_host(host)
    , m_active(QApplication::activeWindow())
{
    const bool firstHost = m_host && !DialogParenting::host();
    s_open.append(this);
    if (s_open.size() == 1)
        DialogParenting::start();
    if (!firstHost)
        return;
    m_host->setTrayEnabled(false);
    m_host->updateTopmost(false);
}

ModalScope::~ModalScope()
{
    s_open.removeOne(this);
    if (s_open.isEmpty())
        DialogParenting::stop();
    if (m_host && !DialogParenting::host()) {
        m_host->updateTopmost(true);
        m_host->setTrayEnabled(true);
    }
    QWidget *back = m_active;
    if (!back || !back->isVisible())
        return;
    const QWidget *owner = m_host ? m_host->dialogOwner() : nullptr;
    if (owner && back == owner->window())
        m_host->focusAfterDialog();
    else
        back->activateWindow();
}

bool ModalScope::isOpen()
{
    return DialogParenting::host() != nullptr;
}

void ModalScope::keepDialogOnTop()
{
    if (QWidget *dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible())
        dialog->raise();
}
