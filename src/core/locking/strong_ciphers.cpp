/*
 * Wraps libgcrypt for the strong lock: a single Argon2id derivation, and an AES-256-GCM object
 * that holds one cipher handle for one message. The AesGcm constructor opens the handle and sets
 * the key, then begin() sets the nonce and feeds the associated data. After that, encrypt or
 * decrypt work in place on pieces of the text, and tag or tagMatches end the message. Any library
 * error goes through fail(), which keeps the first message and closes the handle, so every later
 * call returns false and ok() reports it. restart() resets the handle and runs begin() again for
 * another pass over the same message.
 */
#include "core/locking/strong_ciphers.h"

#include "core/locking/blowfish_cbc.h"

#include <gcrypt.h>

namespace {

// Joins the failing step and the library's text for the code, as in "gcry_cipher_setkey: <library
// text>".
QString libraryError(const char *what, unsigned int code)
{
    return QStringLiteral("The cipher library failed (%1: %2).")
        .arg(QLatin1String(what), QString::fromUtf8(gcry_strerror(code)));
}

} // namespace

bool deriveArgon2id(const Argon2Cost &cost, QByteArrayView password, QByteArrayView salt,
    QByteArrayView secret, QByteArrayView associated, std::uint8_t *out, std::size_t outSize, QString *error)
{
    if (!ensureGcryptReady()) {
        *error = QStringLiteral("The cipher library could not be initialised.");
        return false;
    }
    // The library takes the Argon2 parameters in this order: output length, passes, memory in KiB,
    // lanes. So outSize also sets the Argon2 tag length.
    const unsigned long param[4] = { outSize, cost.passes, cost.memoryKiB, cost.lanes };
    gcry_kdf_hd_t handle = nullptr;
    // An empty secret or empty associated data is passed as a null pointer with size zero.
    gcry_error_t err = gcry_kdf_open(&handle, GCRY_KDF_ARGON2, GCRY_KDF_ARGON2ID, param, 4, password.data(),
        size_t(password.size()), salt.data(), size_t(salt.size()), secret.isEmpty() ? nullptr : secret.data(),
        size_t(secret.size()), associated.isEmpty() ? nullptr : associated.data(), size_t(associated.size()));
    if (err) {
        *error = libraryError("gcry_kdf_open", err);
        return false;
    }
    // One thread: the lanes are done one after the other.
    err = gcry_kdf_compute(handle, nullptr);
    // The output is taken only when the computation succeeded; the handle is closed on both paths
    // before any error is reported.
    if (!err)
        err = gcry_kdf_final(handle, outSize, out);
    // The library wipes its blocks as it frees them.
    gcry_kdf_close(handle);
    if (err) {
        *error = libraryError("Argon2id", err);
        return false;
    }
    return true;
}

AesGcm::AesGcm(const Key &key, QByteArrayView nonce, QByteArrayView associated)
    : m_nonce(nonce)
    , m_associated(associated)
{
    // On any failure the constructor leaves m_error set and m_handle null, so callers must check
    // ok() before they use the object.
    if (!ensureGcryptReady()) {
        m_error = QStringLiteral("The cipher library could not be initialised.");
        return;
    }
    gcry_cipher_hd_t handle = nullptr;
    // GCRY_CIPHER_SECURE puts the handle, and so the key schedule, in the library's secure memory.
    if (gcry_error_t err
        = gcry_cipher_open(&handle, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_GCM, GCRY_CIPHER_SECURE)) {
        fail("gcry_cipher_open", err);
        return;
    }
    // The handle is stored before setkey so that fail() can close it if the key is refused.
    m_handle = handle;
    if (gcry_error_t err = gcry_cipher_setkey(m_handle, key.data(), key.size())) {
        fail("gcry_cipher_setkey", err);
        return;
    }
    begin();
}

AesGcm::~AesGcm()
{
    if (m_handle)
        gcry_cipher_close(m_handle);
}

bool AesGcm::begin()
{
    // GCM needs the IV set and all associated data given before any text is ciphered. Both views
    // must still point at live bytes here and at every restart().
    if (gcry_error_t err = gcry_cipher_setiv(m_handle, m_nonce.data(), size_t(m_nonce.size())))
        return fail("gcry_cipher_setiv", err);
    if (gcry_error_t err
        = gcry_cipher_authenticate(m_handle, m_associated.data(), size_t(m_associated.size())))
        return fail("gcry_cipher_authenticate", err);
    return true;
}

// Only the first error message is kept. Closing the handle makes every later call return false at
// once.
bool AesGcm::fail(const char *what, unsigned int code)
{
    if (m_error.isEmpty())
        m_error = libraryError(what, code);
    if (m_handle) {
        gcry_cipher_close(m_handle);
        m_handle = nullptr;
    }
    return false;
}

bool AesGcm::encrypt(std::uint8_t *data, std::size_t size)
{
    if (!m_handle)
        return false;
    // A null input with size 0 tells the library to cipher the buffer in place.
    if (gcry_error_t err = gcry_cipher_encrypt(m_handle, data, size, nullptr, 0))
        return fail("gcry_cipher_encrypt", err);
    return true;
}

bool AesGcm::decrypt(std::uint8_t *data, std::size_t size)
{
    if (!m_handle)
        return false;
    if (gcry_error_t err = gcry_cipher_decrypt(m_handle, data, size, nullptr, 0))
        return fail("gcry_cipher_decrypt", err);
    return true;
}

bool AesGcm::tag(Tag *out)
{
    if (!m_handle)
        return false;
    if (gcry_error_t err = gcry_cipher_gettag(m_handle, out->data(), out->size()))
        return fail("gcry_cipher_gettag", err);
    return true;
}

bool AesGcm::tagMatches(const Tag &tag)
{
    if (!m_handle)
        return false;
    const gcry_error_t err = gcry_cipher_checktag(m_handle, tag.data(), tag.size());
    // GPG_ERR_CHECKSUM is the library's answer to a wrong tag. It returns false without fail(), so
    // the handle stays open and ok() stays true, which lets callers tell damage apart from a
    // library fault.
    if (gcry_err_code(err) == GPG_ERR_CHECKSUM)
        return false;
    if (err)
        return fail("gcry_cipher_checktag", err);
    return true;
}

bool AesGcm::restart()
{
    if (!m_handle)
        return false;
    // The reset clears the IV and the tag state but keeps the key, so begin() must set the nonce
    // and the associated data again.
    if (gcry_error_t err = gcry_cipher_reset(m_handle))
        return fail("gcry_cipher_reset", err);
    return begin();
}
