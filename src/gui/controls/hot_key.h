#pragma once

#include "core/settings/shortcut_text.h"

#include <QObject>

class Platform;

// One system-wide hot key. It is grabbed exactly while it is enabled, a key
// is set and the system let us have it; every change of the key grabs again. A
// combination another program holds fails silently, and the next change of
// the key or of the enabled state tries again.
class GlobalHotKey : public QObject
{
    Q_OBJECT
public:
    explicit GlobalHotKey(Platform *platform, QObject *parent = nullptr);
    ~GlobalHotKey() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    ShortcutValue key() const { return m_key; }
    void setKey(ShortcutValue key);
    bool registered() const { return m_registered; }

signals:
    void pressed();

private:
    void registerKey();
    void unregisterKey();

    Platform *m_platform;
    bool m_enabled = false;
    ShortcutValue m_key = 0;
    bool m_registered = false;
};
