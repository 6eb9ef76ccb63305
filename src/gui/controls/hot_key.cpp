#include "gui/controls/hot_key.h"

#include "platform/platform.h"

#include <QPointer>

TfisHotKey::TfisHotKey(Platform *platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
{
}

TfisHotKey::~TfisHotKey()
{
    unregisterKey();
}

void TfisHotKey::setEnabled(bool on)
{
    m_enabled = on;
    if (on)
        registerKey();
    else
        unregisterKey();
}

void TfisHotKey::setKey(ShortcutValue key)
{
    if (key == m_key)
        return;
    m_key = key;
    unregisterKey();
    if (m_enabled)
        registerKey();
}

void TfisHotKey::registerKey()
{
    if (m_registered || !m_platform || m_key == 0)
        return;
    QPointer<TfisHotKey> self(this);
    m_registered = m_platform->grabHotKey(m_key, [self] {
        if (self)
            emit self->OnHotKey();
    });
}

void TfisHotKey::unregisterKey()
{
    if (!m_registered)
        return;
    if (m_platform)
        m_platform->releaseHotKey();
    m_registered = false;
}
