#include "core/locking/blowfish_cbc.h"

#include "core/locking/secure_wipe.h"

#include <gcrypt.h>

#include <cstring>

bool ensureGcryptReady()
{
    static const bool ready = [] {
        // Another part of the process may have set the library up already.
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P))
            return true;
        if (!gcry_check_version(GCRYPT_VERSION))
            return false;
        // Key schedules live in locked memory when the system allows it; an
        // ordinary user without a lock allowance gets plain memory, silently.
        gcry_control(GCRYCTL_DISABLE_SECMEM_WARN);
        gcry_control(GCRYCTL_INIT_SECMEM, 65536, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

void strongRandomBytes(void *buffer, std::size_t size)
{
    ensureGcryptReady();
    gcry_randomize(buffer, size, GCRY_STRONG_RANDOM);
}

BlowfishCbc::BlowfishCbc(const std::uint8_t *key, std::size_t keySize, const Block &iv)
    : m_cv(iv)
{
    if (!ensureGcryptReady()) {
        m_error = QStringLiteral("The cipher library could not be initialised.");
        return;
    }
    gcry_cipher_hd_t handle = nullptr;
    gcry_error_t err
        = gcry_cipher_open(&handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CBC, GCRY_CIPHER_SECURE);
    if (err) {
        fail("open", err);
        return;
    }
    m_handle = handle;
    // libgcrypt refuses keys whose S-boxes hold a repeated entry (a few in
    // 100,000 digests of salt and password). The file format knows no such
    // rule: refusing them would make some locks fail and some valid files
    // impossible to unlock. With weak keys allowed, setkey still reports
    // one, having set it.
    err = gcry_cipher_ctl(m_handle, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    if (!err) {
        err = gcry_cipher_setkey(m_handle, key, keySize);
        if (gcry_err_code(err) == GPG_ERR_WEAK_KEY)
            err = 0;
    }
    if (!err)
        err = gcry_cipher_setiv(m_handle, m_cv.data(), m_cv.size());
    if (err)
        fail("key", err);
}

BlowfishCbc::~BlowfishCbc()
{
    // Closing wipes the key schedule and the library's chaining state.
    if (m_handle)
        gcry_cipher_close(m_handle);
    secureWipe(m_cv);
}

bool BlowfishCbc::fail(const char *what, unsigned int code)
{
    m_error = QStringLiteral("Blowfish %1 failed: %2")
                  .arg(QLatin1String(what), QString::fromUtf8(gcry_strerror(code)));
    if (m_handle) {
        gcry_cipher_close(m_handle);
        m_handle = nullptr;
    }
    return false;
}

bool BlowfishCbc::encrypt(std::uint8_t *data, std::size_t size)
{
    if (!m_handle || size % 8)
        return false;
    if (size == 0)
        return true;
    if (gcry_error_t err = gcry_cipher_encrypt(m_handle, data, size, nullptr, 0))
        return fail("encryption", err);
    std::memcpy(m_cv.data(), data + size - 8, 8);
    return true;
}

bool BlowfishCbc::decrypt(std::uint8_t *data, std::size_t size)
{
    if (!m_handle || size % 8)
        return false;
    if (size == 0)
        return true;
    // Decrypting in place destroys the last ciphertext block, the next CV.
    Block next;
    std::memcpy(next.data(), data + size - 8, 8);
    if (gcry_error_t err = gcry_cipher_decrypt(m_handle, data, size, nullptr, 0))
        return fail("decryption", err);
    m_cv = next;
    return true;
}

bool BlowfishCbc::xorTail(std::uint8_t *data, std::size_t size)
{
    if (!m_handle || size >= 8)
        return false;
    if (size == 0)
        return true; // no tail: the chaining value must stay as it is
    // CBC-encrypting a zero block with the CV as IV gives E(CV).
    Block pad {};
    gcry_error_t err = gcry_cipher_setiv(m_handle, m_cv.data(), m_cv.size());
    if (!err)
        err = gcry_cipher_encrypt(m_handle, pad.data(), pad.size(), nullptr, 0);
    if (err)
        return fail("encryption", err);
    for (std::size_t j = 0; j < size; ++j)
        data[j] ^= pad[j];
    m_cv = pad;
    secureWipe(pad);
    return true;
}

bool BlowfishCbc::setChainingValue(const Block &cv)
{
    if (!m_handle)
        return false;
    m_cv = cv;
    if (gcry_error_t err = gcry_cipher_setiv(m_handle, m_cv.data(), m_cv.size()))
        return fail("key", err);
    return true;
}

bool BlowfishCbc::encryptBlock(Block &block)
{
    if (!m_handle)
        return false;
    const Block zero {};
    gcry_error_t err = gcry_cipher_setiv(m_handle, zero.data(), zero.size());
    if (!err)
        err = gcry_cipher_encrypt(m_handle, block.data(), block.size(), nullptr, 0);
    // Put the stream's chaining value back.
    if (!err)
        err = gcry_cipher_setiv(m_handle, m_cv.data(), m_cv.size());
    if (err)
        return fail("encryption", err);
    return true;
}
