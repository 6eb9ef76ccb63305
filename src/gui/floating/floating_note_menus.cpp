// The floating window's menus: the window menu, the link menu and what
// their items open (colour and font choosers, the armed link).
#include "gui/floating/floating_note_window.h"

#include "core/floating/float_placement.h"
#include "gui/common/modal_scope.h"
#include "gui/common/style_dialogs.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/editor/link_opener.h"
#include "gui/floating/link_label.h"
#include "platform/platform.h"

#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

QString translated(const char *text)
{
    // Menu captions are Latin-1 literals and are shown translated.
    return translateCaption(QString::fromLatin1(text));
}

} // namespace

void FloatingNoteWindow::buildMenus()
{
    m_windowMenu = new QMenu(this);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &FloatingNoteWindow::showOpacityItems);
    // Each checkable item is appended to the window menu, so the order of the calls below is the
    // order the menu shows.
    auto check = [this](const char *caption) {
        QAction *a = m_windowMenu->addAction(translated(caption));
        a->setCheckable(true);
        return a;
    };
    m_alwaysOnTopAction = check("Always on Top");
    connect(m_alwaysOnTopAction, &QAction::triggered, this, [this](bool on) {
        // Only switching off calls the platform directly; in both cases the host's updateTopMosts
        // runs when it is set.
        if (!on && m_host.platform && windowHandle())
            m_host.platform->setTopmost(windowHandle(), false);
        if (m_host.updateTopMosts)
            m_host.updateTopMosts();
    });
    m_autoHeightAction = check("Auto Height");
    connect(m_autoHeightAction, &QAction::triggered, this, [this] {
        // Laid out first, so that applyAutoHeight measures the text label under the new height
        // rule.
        layoutChildren();
        applyAutoHeight();
    });
    m_lockPositionAction = check("Lock Position");
    // Connected to toggled rather than triggered, so a check set by applySettings also changes the
    // grips' cursors.
    connect(m_lockPositionAction, &QAction::toggled, this, &FloatingNoteWindow::lockGrips);
    m_hideFromAltTabAction = check("Hide from Alt-Tab list");
    connect(m_hideFromAltTabAction, &QAction::triggered, this, [this](bool on) {
        // The platform receives the new state as the tool-window flag, and then the host restacks
        // its top-most windows.
        if (m_host.platform && windowHandle())
            m_host.platform->setToolWindow(windowHandle(), on);
        if (m_host.updateTopMosts)
            m_host.updateTopMosts();
    });
    m_showTitleAction = check("Show Title");
    connect(m_showTitleAction, &QAction::triggered, this, [this](bool on) { setTitleShown(on); });
    m_windowMenu->addSeparator();
    m_urlHighlightingAction = check("Url-highlighting");
    connect(m_urlHighlightingAction, &QAction::triggered, this, &FloatingNoteWindow::applyLinkStyle);
    m_windowMenu->addSeparator();

    QMenu *colours = m_windowMenu->addMenu(translated("Colors"));
    m_backgroundColour1Action = colours->addAction(translated("Background Color 1"));
    connect(m_backgroundColour1Action, &QAction::triggered, this, [this] {
        // m_plain is copied too, because currentSettings saves BColor1 from m_plain and
        // applySettings rebuilds m_colour1 from it; without the copy the new colour would be lost.
        chooseColour(&m_colour1);
        m_plain = m_colour1;
        applySettings(currentSettings());
    });
    m_backgroundColour2Action = colours->addAction(translated("Background Color 2"));
    connect(m_backgroundColour2Action, &QAction::triggered, this, [this] {
        // A cancelled chooser leaves the colour as it was, but the settings are applied again
        // anyway.
        chooseColour(&m_colour2);
        applySettings(currentSettings());
    });
    colours->addSeparator();
    m_titleColourAction = colours->addAction(translated("Title Background Color"));
    connect(m_titleColourAction, &QAction::triggered, this, [this] {
        chooseColour(&m_titleColour);
        applySettings(currentSettings());
    });
    colours->addSeparator();
    m_borderColourAction = colours->addAction(translated("Border Color"));
    connect(m_borderColourAction, &QAction::triggered, this, [this] {
        chooseColour(&m_border);
        applySettings(currentSettings());
    });

    QMenu *font = m_windowMenu->addMenu(translated("Font"));
    m_fontAction = font->addAction(translated("Select Font..."));
    connect(m_fontAction, &QAction::triggered, this, &FloatingNoteWindow::chooseFont);

    m_opacityMenu = m_windowMenu->addMenu(translated("Opacity"));
    m_opacityGroup = new QActionGroup(this);
    // ExclusiveOptional lets every item be unchecked, which setOpacityValue does when
    // floatOpacityIndex matches no item's index.
    m_opacityGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char *captions[] = { "Visible", "90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%" };
    // The nine captions pair by index with FloatOpacityValues; item 0, "Visible", is followed by a
    // separator.
    for (int i = 0; i < 9; ++i) {
        QAction *a = m_opacityMenu->addAction(translated(captions[i]));
        a->setCheckable(true);
        m_opacityGroup->addAction(a);
        const int value = FloatOpacityValues[i];
        connect(a, &QAction::triggered, this, [this, value] { setOpacityValue(value); });
        m_opacityItems.append(a);
        if (i == 0)
            m_opacityMenu->addSeparator();
    }
    m_windowMenu->addSeparator();
    m_closeAction = m_windowMenu->addAction(translated("Close floating Note"));
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);

    m_linkMenu = new QMenu(this);
    m_openLinkAction = m_linkMenu->addAction(translated("Open in Browser"));
    // Both link items use m_menuLink, the link saved when the menu opened, not whatever is under
    // the mouse now.
    connect(m_openLinkAction, &QAction::triggered, this, [this] { openLink(m_menuLink, this); });
    // The desktop's opener decides about windows; both items hand it the link.
    m_openLinkInNewBrowserAction = m_linkMenu->addAction(translated("Open in a New Browser"));
    connect(m_openLinkInNewBrowserAction, &QAction::triggered, this, [this] { openLink(m_menuLink, this); });
    m_linkMenu->addSeparator();
    m_copyLinkAction = m_linkMenu->addAction(translated("Copy Link Location"));
    connect(m_copyLinkAction, &QAction::triggered, this, [this] {
        // When no clipboard is available, nothing is copied.
        if (QClipboard *c = QGuiApplication::clipboard())
            c->setText(m_menuLink);
    });
}

void FloatingNoteWindow::showOpacityItems()
{
    // Without a compositor nothing is translucent: only "Visible" is offered.
    const bool translucent = !m_host.platform || m_host.platform->canAlpha();
    // Items from index 1 on are hidden or shown; index 0, "Visible", always stays.
    for (int i = 1; i < m_opacityItems.size(); ++i)
        m_opacityItems[i]->setVisible(translucent);
}

void FloatingNoteWindow::contextMenuEvent(QContextMenuEvent *e)
{
    // A right click that opens a menu opens no link, nor does a later
    // release: the click's link is let go, and the link menu keeps its own.
    m_linkReleased = false;
    m_linkTimer->stop();
    m_pendingLink.clear();
    const QPoint inText = m_textLabel->mapFromGlobal(e->globalPos());
    // The label is asked for a link only when the click falls inside the text label.
    const QString link = m_textLabel->rect().contains(inText) ? m_textLabel->linkAt(inText) : QString();
    // A link gets its own menu only while URL highlighting is on; off a link, or with highlighting
    // off, the window menu shows.
    if (!link.isEmpty() && m_urlHighlightingAction->isChecked()) {
        m_menuLink = link;
        m_linkMenu->popup(e->globalPos());
    } else {
        m_windowMenu->popup(e->globalPos());
    }
}

void FloatingNoteWindow::openPendingLink()
{
    // Runs from the link timer. The link opens only if a release came after the click, a link is
    // pending and highlighting is on. Both flags are reset whatever happens, so one click opens a
    // link at most once.
    if (m_linkReleased && !m_pendingLink.isEmpty() && m_urlHighlightingAction->isChecked())
        openLink(m_pendingLink, this);
    m_linkReleased = false;
    m_pendingLink.clear();
}

void FloatingNoteWindow::chooseColour(QColor *target)
{
    std::optional<QColor> c;
    // When a modal hook is set, the chooser runs inside a ModalScope on it; otherwise it runs on
    // its own. Both branches call the same chooser.
    if (m_host.modal) {
        ModalScope scope(m_host.modal);
        c = StyleDialogs::chooseColour(this, *target);
    } else {
        c = StyleDialogs::chooseColour(this, *target);
    }
    // No colour means the chooser was cancelled, and the target is left as it was.
    if (c)
        *target = *c;
}

void FloatingNoteWindow::chooseFont()
{
    std::optional<QFont> f;
    if (m_host.modal) {
        ModalScope scope(m_host.modal);
        f = StyleDialogs::chooseFont(this, m_background->font());
    } else {
        f = StyleDialogs::chooseFont(this, m_background->font());
    }
    // A cancelled font chooser changes nothing.
    if (!f)
        return;
    // m_background gets the font too, because currentSettings reads the font from it.
    m_background->setFont(*f);
    m_titleLabel->setFont(*f);
    m_textLabel->setFont(*f);
    m_editor->setFont(*f);
    // Laid out again before the auto height, so the new line height is measured.
    layoutChildren();
    applyAutoHeight();
}
