#pragma once

#include "core/about/web_rules.h"

#include <QDialog>
#include <QPointer>

class QIODevice;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;

// "Check for updates": reads the version file from the website and shows
// the latest version and what the file says about it. The fetch runs in
// the background with a time limit; the window stays responsive. It reads
// a number and some text, nothing else: nothing is downloaded or run.
class UpdateCheckWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int TimeLimitMs = 15000;
    // The most the version file may hold; a larger answer is no version file.
    static constexpr qint64 MaxBytes = 64 * 1024;

    explicit UpdateCheckWindow(const WebAddresses &web, QWidget *parent = nullptr);
    ~UpdateCheckWindow() override;

    bool checking() const;
    QString installedText() const;
    QString latestText() const;
    QString information() const;

signals:
    // A check ended (shown in the window).
    void checkFinished();

protected:
    void showEvent(QShowEvent *e) override;
    // However the window goes (OK, Escape, its close button), a check
    // still running ends.
    void hideEvent(QHideEvent *e) override;

private slots:
    // Connected by name: the reply's type lives in the network module.
    void replyFinished();

private:
    void startCheck();
    // The answer's body (empty when there is none): the latest version and
    // what the file says of it.
    void showAnswer(QByteArray body);
    void abortCheck();
    void visitWebsite(); // Visit Quillmere website

    WebAddresses m_web;
    QLabel *m_installedVersion;
    QLabel *m_latestVersion;
    QPlainTextEdit *m_information; // "Additional information"
    QPushButton *m_visitWebsiteButton;
    QPushButton *m_okButton;
    QFrame *m_waitPanel; // "Connecting... Please Wait."
    QPointer<QIODevice> m_reply; // the download, from the network module
};
