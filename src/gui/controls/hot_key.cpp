/*
 * Keeps one platform hot-key grab in step with the enabled flag and key; m_registered records
 * whether the grab took.
 */
#include "gui/controls/hot_key.h"

#include "platform/platform.h"

#include <QPointer>

GlobalHotKey::GlobalHotKey(Platform *platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
{
}

GlobalHotKey::~GlobalHotKey()
{
    unregisterKey();
}

void GlobalHotKey::setEnabled(bool on)
{
    m_enabled = on;
    if (on)
        registerKey();
    else
        unregisterKey();
}

void GlobalHotKey::setKey(ShortcutValue key)
{
    if (key == m_key)
        return;
    m_key = key;
    // The old key is released before the new one is grabbed.
    unregisterKey();
    if (m_enabled)
        registerKey();
}

void GlobalHotKey::registerKey()
{
    if (m_registered || !m_platform || m_key == 0)
        return;
    // The callback may outlive this object; the guard drops presses arriving after destruction.
    QPointer<GlobalHotKey> self(this);
    m_registered = m_platform->grabHotKey(m_key, [self] {
        if (self)
            emit self->pressed();
    });
}

void GlobalHotKey::unregisterKey()
{
    if (!m_registered)
        return;
    if (m_platform)
        m_platform->releaseHotKey();
    m_registered = false;
}
