// The tray's About, Introduction and support items.
#include "gui/about/about_parts.h"
#include "gui/about/about_window.h"
#include "gui/about/introduction_window.h"
#include "gui/common/modal_scope.h"
#include "gui/notes_window/notes_window.h"
#include "gui/shell/tray_icon.h"

// Made on first use and kept in m_aboutWindow, so every later call returns the same window.
AboutWindow *NotesWindow::aboutWindow()
{
    if (!m_aboutWindow)
        m_aboutWindow = std::make_unique<AboutWindow>(m_web, QStringLiteral("About Quillmere..."));
    return m_aboutWindow.get();
}

IntroductionWindow *NotesWindow::introWindow()
{
    if (!m_introWindow)
        m_introWindow = std::make_unique<IntroductionWindow>();
    return m_introWindow.get();
}

void NotesWindow::showAbout()
{
    // The scope lives until exec() returns, so it covers the whole modal run of the window.
    const ModalScope scope(this);
    aboutWindow()->exec();
}

void NotesWindow::showIntroduction()
{
    const ModalScope scope(this);
    introWindow()->exec();
}

void NotesWindow::showFirstIntroduction()
{
    IntroductionWindow *intro = introWindow();
    // An Introduction already open gets no second scope or connection.
    if (intro->isVisible())
        return;
    // A scope around exec(), spread over the window's life.
    auto *scope = new ModalScope(this);
    // open() returns at once, so the scope lives on the heap; the single-shot connection deletes
    // it when the dialog first finishes, then disconnects.
    connect(
        intro, &QDialog::finished, this, [scope] { delete scope; }, Qt::SingleShotConnection);
    intro->open();
}

void NotesWindow::openDonatePage()
{
    openWebLink(m_web.Donate);
}
