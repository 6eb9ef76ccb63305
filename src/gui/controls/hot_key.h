#pragma once

#include "core/settings/shortcut_text.h"

#include <QObject>

class Platform;

// One system-wide hot key. It is grabbed exactly while Enabled is on, a Key
// is set and the system let us have it; every change of Key grabs again. A
// combination another program holds fails silently, and the next change of
// Key or Enabled tries again.
class GlobalHotKey : public QObject
{
    Q_OBJECT
public:
    explicit GlobalHotKey(Platform *platform, QObject *parent = nullptr);
    ~GlobalHotKey() override;

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    ShortcutValue Key() const { return m_key; }
    void setKey(ShortcutValue key);
    bool registered() const { return m_registered; }

signals:
    void OnHotKey();

private:
    void registerKey();
    void unregisterKey();

    Platform *m_platform;
    bool m_enabled = false;
    ShortcutValue m_key = 0;
    bool m_registered = false;
};
