#pragma once

#include "core/shell/taskbar_edge.h"
#include "gui/common/desktop_popup.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// One triggered reminder: a small always-on-top window with its own taskbar
// entry, or (the default) a desktop pop-up while the window stays hidden.
// Each alert is its own window and deletes itself when closed, so several
// can be open at once.
class ReminderAlert : public QWidget
{
    Q_OBJECT
public:
    ReminderAlert(const QString &title, const QString &timeText, const QString &text, const QString &file);
    ~ReminderAlert() override;

    struct Options
    {
        bool window = false; // the window instead of the pop-up
        bool autoMinimize = false; // window mode: start minimised
        bool flash = false; // window mode: ask for attention every second
        bool fades = true; // the pop-up fades in and out
    };
    void raiseAlert(const Options &options, std::optional<TaskBarEdge> edge, const QRect &workArea);

    // Snoozes for the given minutes: snoozed() is sent, then it closes.
    void snooze(int minutes);

    const QString &title() const { return m_title; }
    const QString &text() const { return m_text; }
    const QString &file() const { return m_file; }
    DesktopPopup *popup() const { return m_popup; }
    QMenu *snoozeMenu() const { return m_snoozeMenu; }
    QMenu *popupMenu() const { return m_popupMenu; }
    bool flashing() const;

signals:
    void snoozed(int minutes);

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QMenu *makeSnoozeMenu(QWidget *parent, const QString &title);

    QString m_title, m_timeText, m_text, m_file;
    QLabel *m_titleLabel, *m_timeLabel;
    QPlainTextEdit *m_messageText;
    QPushButton *m_dismissButton, *m_snoozeButton;
    QMenu *m_snoozeMenu; // the snooze button's
    QMenu *m_popupMenu; // the desktop pop-up's, with the snooze lengths as a submenu
    QPointer<DesktopPopup> m_popup; // while it stands for the window
    QTimer *m_flashTimer; // asks for attention every second until seen
};
