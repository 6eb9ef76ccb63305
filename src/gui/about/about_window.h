#pragma once

#include "core/about/web_rules.h"

#include <QDialog>

#include <memory>

class WebLinkLabel;
class QLabel;
class QPushButton;
class UpdateCheckWindow;

// The About window: the website and mail address, the translator, a
// "Check for updates" button and the legal small print.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    // aboutCaption: the tray item's caption ("About Quillmere..."); the
    // window's caption is it without its last three characters.
    AboutWindow(const WebAddresses &web, const QString &aboutCaption, QWidget *parent = nullptr);
    ~AboutWindow() override;

    // Made on first use.
    UpdateCheckWindow *updateWindow();

private:
    void checkForUpdates();

    WebAddresses m_web;
    QLabel *m_banner;
    WebLinkLabel *m_homepageLink; // the website
    WebLinkLabel *m_mailLink; // the mail address
    QLabel *m_translatorCaption; // "Translator:"
    QLabel *m_translatorCredit;
    QPushButton *m_checkForUpdatesButton;
    QPushButton *m_okButton;
    std::unique_ptr<UpdateCheckWindow> m_update;
};
