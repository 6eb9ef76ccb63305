#pragma once

// The two primitives of the strong lock, over libgcrypt: the Argon2id key
// derivation and AES-256 in GCM mode.

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

// What one Argon2id derivation costs: memory in KiB, passes over it, lanes.
struct Argon2Cost
{
    std::uint32_t memoryKiB = 0;
    std::uint32_t passes = 0;
    std::uint32_t lanes = 0;
};

// Argon2id (version 1.3) of the password and salt, with the optional secret
// and associated data, into out (its size is the tag length asked for).
// False with a message when the library refuses the parameters.
bool deriveArgon2id(const Argon2Cost &cost, QByteArrayView password, QByteArrayView salt,
    QByteArrayView secret, QByteArrayView associated, std::uint8_t *out, std::size_t outSize, QString *error);

// AES-256-GCM over one message: the associated data are given first, then
// the text is ciphered in place in pieces of any size, then the tag is taken
// or checked. The key schedule lives in the library's secure memory and goes
// with the object.
class AesGcm
{
public:
    using Key = std::array<std::uint8_t, 32>;
    using Tag = std::array<std::uint8_t, 16>;

    AesGcm(const Key &key, QByteArrayView nonce, QByteArrayView associated);
    ~AesGcm();
    AesGcm(const AesGcm &) = delete;
    AesGcm &operator=(const AesGcm &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    bool encrypt(std::uint8_t *data, std::size_t size);
    bool decrypt(std::uint8_t *data, std::size_t size);
    bool tag(Tag *out);
    // Whether the text deciphered so far carries this tag; a mismatch is no
    // error of the library and leaves ok() true.
    bool tagMatches(const Tag &tag);
    // Back to the start of the message: same key, nonce and associated data.
    bool restart();

private:
    bool begin();
    bool fail(const char *what, unsigned int code);

    struct gcry_cipher_handle *m_handle = nullptr;
    QByteArrayView m_nonce;
    QByteArrayView m_associated;
    QString m_error;
};
