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
    void CheckForUpdatesClick();

    WebAddresses m_web;
    QLabel *Image1; // the banner
    WebLinkLabel *Label2; // the website
    WebLinkLabel *Label4; // the mail address
    QLabel *Label5; // "Translator:"
    QLabel *Label6; // the translator credit
    QPushButton *Button2; // Check for updates
    QPushButton *Button1; // OK
    std::unique_ptr<UpdateCheckWindow> m_update;
};
