#pragma once

#include "core/settings/settings_keys.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <type_traits>
#include <utility>

// A state object's keys are listed once, in a visit function that names each
// key with the field that holds it, in the order the keys are written. Its
// read and its write both walk that list, so a key cannot be read without
// being written back, and the order of the writes (which decides where new
// keys land in a file that lacks them) is the list's order.

// A key that a state reads but does not write: another window owns it and
// writes it.
template <typename Key> struct ReadOnlyKey
{
    Key key;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <typename Key> ReadOnlyKey(Key) -> ReadOnlyKey<Key>;

// Reads each key into its field: a missing or damaged value gives the key's
// default.
class SettingsTableReader
{
public:
    // windowSize gives the size that a position's default centres in the
    // work area; it is asked when the position is read, so a window whose
    // size is a setting lists its size keys before its position keys.
    SettingsTableReader(const IniFile &ini, const QRect &workArea, std::function<QSize()> windowSize)
        : m_ini(ini)
        , m_workArea(workArea)
        , m_windowSize(std::move(windowSize))
    {
    }

    template <typename Key, typename T> void operator()(const Key &key, T &field) const
    {
        static_assert(std::is_same_v<T, decltype(readSetting(m_ini, key))>, "the field's type is the key's");
        field = readSetting(m_ini, key);
    }
    void operator()(const PositionKey &key, int &field) const
    {
        field = readSetting(m_ini, key, m_workArea, m_windowSize());
    }
    void operator()(const FontKeys &keys, FontSetting &field) const { field = readFont(m_ini, keys); }
    template <typename Key, typename T> void operator()(const ReadOnlyKey<Key> &key, T &field) const
    {
        (*this)(key.key, field);
    }

private:
    const IniFile &m_ini;
    QRect m_workArea;
    std::function<QSize()> m_windowSize;
};

// Writes each field under its key, in the type's text form; read-only keys
// are left as the file has them.
class SettingsTableWriter
{
public:
    explicit SettingsTableWriter(IniFile &ini)
        : m_ini(ini)
    {
    }

    template <typename Key, typename T> void operator()(const Key &key, const T &value) const
    {
        static_assert(std::is_same_v<T, decltype(readSetting(m_ini, key))>, "the field's type is the key's");
        writeSetting(m_ini, key, value);
    }
    void operator()(const PositionKey &key, int value) const { writeSetting(m_ini, key, value); }
    void operator()(const FontKeys &keys, const FontSetting &font) const { writeFont(m_ini, keys, font); }
    template <typename Key, typename T> void operator()(const ReadOnlyKey<Key> &, const T &) const { }

private:
    IniFile &m_ini;
};
