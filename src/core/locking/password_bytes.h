#pragma once

// The bytes a locked note's password is hashed as, apart from the file's
// format and ciphers.

#include "core/locking/locked_note_file.h"
#include "core/locking/secure_wipe.h"
#include "core/text/text_codec.h"

#include <QByteArray>
#include <QString>

// The bytes a password is hashed as, wiped when they go. Locking uses its
// UTF-8 bytes. A note locked on Windows was keyed with the password's bytes
// in the ANSI code page, so unlocking also has its Windows-1252 bytes (the
// ANSI code page on Windows) when every character has one and they differ.
class PasswordBytes
{
public:
    enum Use
    {
        Locking,
        Unlocking,
    };
    PasswordBytes(const QString &password, Use use)
        : m_utf8(password.toUtf8())
    {
        if (use == Locking)
            return;
        bool ok = false;
        m_legacy = legacyBytes(password, &ok);
        if (!ok || m_legacy == m_utf8)
            secureWipe(m_legacy);
    }
    ~PasswordBytes()
    {
        secureWipe(m_utf8);
        secureWipe(m_legacy);
    }
    PasswordBytes(const PasswordBytes &) = delete;
    PasswordBytes &operator=(const PasswordBytes &) = delete;

    QByteArrayView utf8() const { return m_utf8; }
    bool hasLegacy() const { return !m_legacy.isEmpty(); }
    QByteArrayView legacy() const { return m_legacy; }

private:
    QByteArray m_utf8;
    QByteArray m_legacy;
};

// Runs an unlocking step with the UTF-8 bytes and, when they are judged
// wrong, with the legacy bytes.
template <typename Attempt> CipherResult withEachSpelling(const QString &password, Attempt attempt)
{
    const PasswordBytes pw(password, PasswordBytes::Unlocking);
    CipherResult result = attempt(pw.utf8());
    if (result.status == CipherStatus::WrongPassword && pw.hasLegacy())
        result = attempt(pw.legacy());
    return result;
}
