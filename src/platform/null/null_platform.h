#pragma once

#include "platform/platform.h"

// Does nothing and reports nothing: the window-system services are absent.
class NullPlatform : public Platform
{
public:
    const char *name() const override { return "null"; }
    void setTopmost(QWindow *, bool) override { }
    bool grabHotKey(quint16, std::function<void()>) override { return false; }
    void releaseHotKey() override { }
    bool leftCtrlDown() const override { return false; }
    void setToolWindow(QWindow *, bool) override { }
    bool forceForeground(QWindow *) override { return false; }
    void trimWorkingSet() override { }
    std::optional<TaskBarEdge> taskBarEdge() const override { return std::nullopt; }
    // The offscreen platform keeps a window's opacity, so fades run there.
    bool supportsOpacity() const override { return true; }
    // Tests choose; the offscreen platform keeps a window's opacity.
    bool canAlpha() const override { return m_canAlpha; }
    void setCanAlpha(bool on) { m_canAlpha = on; }
    bool setAutostart(const QString &, const QString &, bool, QString *error) override
    {
        if (error)
            *error = QStringLiteral("There is no autostart on this system.");
        return false;
    }
    bool hasAutostart(const QString &) const override { return false; }

private:
    bool m_canAlpha = true;
};
