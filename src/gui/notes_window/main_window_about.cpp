// The tray's About, Introduction and support items.
#include "gui/about/about_parts.h"
#include "gui/about/about_window.h"
#include "gui/about/intro_window.h"
#include "gui/common/modal_scope.h"
#include "gui/notes_window/main_window.h"
#include "gui/shell/tray_icon.h"

// Made on first use and kept for the window's life; later calls return the same dialog.
TForm4 *TForm1::aboutWindow()
{
    if (!m_aboutWindow)
        m_aboutWindow = std::make_unique<TForm4>(m_web, QStringLiteral("About Quillmere..."));
    return m_aboutWindow.get();
}

TForm17 *TForm1::introWindow()
{
    if (!m_introWindow)
        m_introWindow = std::make_unique<TForm17>();
    return m_introWindow.get();
}

void TForm1::About1Click()
{
    // The scope lasts exactly as long as the blocking exec() call.
    const ModalScope scope(this);
    aboutWindow()->exec();
}

void TForm1::Help1Click()
{
    const ModalScope scope(this);
    introWindow()->exec();
}

void TForm1::showFirstIntroduction()
{
    TForm17 *intro = introWindow();
    // An Introduction already showing returns early, so no second scope is made for it.
    if (intro->isVisible())
        return;
    // A scope around exec(), spread over the window's life.
    auto *scope = new ModalScope(this);
    // open() returns at once, unlike exec(), so the scope lives on the heap and a one-shot
    // connection deletes it when the dialog finishes.
    connect(
        intro, &QDialog::finished, this, [scope] { delete scope; }, Qt::SingleShotConnection);
    intro->open();
}

void TForm1::Donate1Click()
{
    // Opens the Donate link held in m_web.
    openWebLink(m_web.Donate);
}
