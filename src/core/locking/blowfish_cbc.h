#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

// Blowfish (64-bit blocks, big-endian halves as published) in CBC mode with
// the tail rule of locked notes, over libgcrypt.
//
// The chaining value starts as the IV and carries across calls, so a stream
// may be fed in chunks whose sizes are multiples of 8. A final partial block
// is handled by xorTail(): the chaining value is encrypted once more and its
// first bytes are XORed onto the tail; undoing a tail is the same step, so
// both directions use the encrypting one.
class BlowfishCbc
{
public:
    using Block = std::array<std::uint8_t, 8>;

    // Key of 4 to 56 bytes; keys libgcrypt calls weak are used like any
    // other, as the locked-note format has no such rule. Check ok() before
    // use.
    BlowfishCbc(const std::uint8_t *key, std::size_t keySize, const Block &iv);
    ~BlowfishCbc();
    BlowfishCbc(const BlowfishCbc &) = delete;
    BlowfishCbc &operator=(const BlowfishCbc &) = delete;

    bool ok() const { return m_handle != nullptr; }
    QString errorString() const { return m_error; }

    // In place; size must be a multiple of 8.
    bool encrypt(std::uint8_t *data, std::size_t size);
    bool decrypt(std::uint8_t *data, std::size_t size);
    // In place; size below 8. The same call makes and undoes a tail.
    bool xorTail(std::uint8_t *data, std::size_t size);

    // Makes cv the chaining value, as the ciphertext block before the next
    // one. CBC decryption needs nothing else, so parts of one stream can be
    // decrypted at once by ciphers of the same key, each set to the block
    // before its part.
    bool setChainingValue(const Block &cv);

    // One block through the bare cipher (no chaining), for checking the
    // block convention against published answers.
    bool encryptBlock(Block &block);

private:
    bool fail(const char *what, unsigned int code);

    struct gcry_cipher_handle *m_handle = nullptr;
    Block m_cv {};
    QString m_error;
};

// Initialises libgcrypt once per process (version check, secure memory for
// key schedules, no warning when memory cannot be locked).
bool ensureGcryptReady();

// Fills the buffer from the library's strong random source.
void strongRandomBytes(void *buffer, std::size_t size);
