/*
 * Encrypts and decrypts with AES-256-GCM through libcrypto functions held in the LibCrypto table,
 * which crypto() builds on first use and shares afterwards. Each seal or open makes its own cipher
 * context, owned by CipherContext, so it is freed on every exit, a throw included. Both follow one
 * order: pick the cipher with no key, set the nonce length, give key and nonce, process the whole
 * text in one update, then finish. seal reads the tag after finishing, while open sets the tag
 * before the final step that checks it. randomBytes fills a buffer from the same library.
 */
#include "core/services/aes_gcm.h"

#include "engine/library_function.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace core::aes_gcm {

namespace {

// libcrypto's functions that this file calls. The library is loaded on the first call: only
// the Wi-Fi credentials need it, and loading it cost start-up several milliseconds.
struct LibCrypto {
    // QLibrary's version argument asks for major version 3, which is libcrypto.so.3 on Linux.
    QLibrary library{QStringLiteral("crypto"), 3};
    DRAVIKS_LIBRARY_FUNCTION(RAND_bytes);
    DRAVIKS_LIBRARY_FUNCTION(EVP_CIPHER_CTX_new);
    DRAVIKS_LIBRARY_FUNCTION(EVP_CIPHER_CTX_free);
    DRAVIKS_LIBRARY_FUNCTION(EVP_CIPHER_CTX_ctrl);
    DRAVIKS_LIBRARY_FUNCTION(EVP_aes_256_gcm);
    DRAVIKS_LIBRARY_FUNCTION(EVP_EncryptInit_ex);
    DRAVIKS_LIBRARY_FUNCTION(EVP_EncryptUpdate);
    DRAVIKS_LIBRARY_FUNCTION(EVP_EncryptFinal_ex);
    DRAVIKS_LIBRARY_FUNCTION(EVP_DecryptInit_ex);
    DRAVIKS_LIBRARY_FUNCTION(EVP_DecryptUpdate);
    DRAVIKS_LIBRARY_FUNCTION(EVP_DecryptFinal_ex);
};

// Throws std::runtime_error when libcrypto cannot be loaded; the next call tries again.
const LibCrypto& crypto()
{
    // C++ initialises this static once and thread-safely, so later calls share the one table.
    static const LibCrypto functions;
    return functions;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    const LibCrypto& c = crypto();
    // The deleter is the loaded free function. The header's declaration only supplies its type to
    // CipherContext.
    CipherContext context(c.EVP_CIPHER_CTX_new(), c.EVP_CIPHER_CTX_free);
    if (!context)
        throw std::runtime_error("AES-GCM: no cipher context");
    return context;
}

// Presents a QByteArray as the unsigned byte buffer that OpenSSL takes.
const unsigned char* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }
// data() detaches a shared array, so writes through this never reach its copies.
unsigned char* bytes(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

} // namespace

QByteArray randomBytes(int count)
{
    // Left uninitialised because RAND_bytes overwrites every byte or the call throws.
    QByteArray out(count, Qt::Uninitialized);
    if (crypto().RAND_bytes(bytes(out), count) != 1)
        throw std::runtime_error("The secure random source failed");
    return out;
}

Sealed seal(const QByteArray& key, const QByteArray& nonce, const QByteArray& plainText)
{
    // The check runs before crypto(), so a bad length raises invalid_argument even when libcrypto
    // is missing.
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes)
        throw std::invalid_argument("AES-256-GCM needs a 32-byte key and a 12-byte nonce");
    const LibCrypto& c = crypto();
    const CipherContext context = newContext();
    // GCM adds no padding, so the cipher text never outgrows the plaintext.
    Sealed sealed{QByteArray(plainText.size(), Qt::Uninitialized), QByteArray(kTagBytes, Qt::Uninitialized)};
    int written = 0;
    int finalWritten = 0;
    // The IV length can only be set after the cipher is chosen and before the nonce is given. Any
    // failing step stops the chain and throws.
    if (c.EVP_EncryptInit_ex(context.get(), c.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        c.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        c.EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        c.EVP_EncryptUpdate(context.get(), bytes(sealed.cipherText), &written, bytes(plainText),
                            int(plainText.size())) != 1 ||
        c.EVP_EncryptFinal_ex(context.get(), bytes(sealed.cipherText) + written, &finalWritten) != 1 ||
        c.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes(sealed.tag)) != 1)
        throw std::runtime_error("AES-GCM encryption failed");
    // A 100-byte plaintext gives written 100 and finalWritten 0, so the text stays 100 bytes.
    sealed.cipherText.truncate(written + finalWritten);
    return sealed;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& nonce, const Sealed& sealed)
{
    // Unlike seal, a bad length returns nothing instead of throwing, and libcrypto is not loaded
    // for it.
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes || sealed.tag.size() != kTagBytes)
        return std::nullopt;
    const LibCrypto& c = crypto();
    const CipherContext context = newContext();
    QByteArray plainText(sealed.cipherText.size(), Qt::Uninitialized);
    // SET_TAG takes a writable pointer, and sealed is const, so the tag is copied.
    QByteArray tag = sealed.tag;
    int written = 0;
    int finalWritten = 0;
    if (c.EVP_DecryptInit_ex(context.get(), c.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        c.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        c.EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        c.EVP_DecryptUpdate(context.get(), bytes(plainText), &written, bytes(sealed.cipherText),
                            int(sealed.cipherText.size())) != 1 ||
        c.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) != 1)
        return std::nullopt;
    // The tag is checked here.
    if (c.EVP_DecryptFinal_ex(context.get(), bytes(plainText) + written, &finalWritten) != 1)
        return std::nullopt;
    // Reached only when the tag matched. Otherwise the bytes that the update decrypted are dropped
    // along with plainText.
    plainText.truncate(written + finalWritten);
    return plainText;
}

} // namespace core::aes_gcm
