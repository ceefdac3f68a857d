#include "core/services/aes_gcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace core::aes_gcm {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw std::runtime_error("AES-GCM: no cipher context");
    return context;
}

const unsigned char* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }
unsigned char* bytes(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

} // namespace

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    if (RAND_bytes(bytes(out), count) != 1)
        throw std::runtime_error("The secure random source failed");
    return out;
}

Sealed seal(const QByteArray& key, const QByteArray& nonce, const QByteArray& plainText)
{
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes)
        throw std::invalid_argument("AES-256-GCM needs a 32-byte key and a 12-byte nonce");
    const CipherContext context = newContext();
    Sealed sealed{QByteArray(plainText.size(), Qt::Uninitialized), QByteArray(kTagBytes, Qt::Uninitialized)};
    int written = 0;
    int finalWritten = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(context.get(), bytes(sealed.cipherText), &written, bytes(plainText), int(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), bytes(sealed.cipherText) + written, &finalWritten) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes(sealed.tag)) != 1)
        throw std::runtime_error("AES-GCM encryption failed");
    sealed.cipherText.truncate(written + finalWritten);
    return sealed;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& nonce, const Sealed& sealed)
{
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes || sealed.tag.size() != kTagBytes)
        return std::nullopt;
    const CipherContext context = newContext();
    QByteArray plainText(sealed.cipherText.size(), Qt::Uninitialized);
    QByteArray tag = sealed.tag;
    int written = 0;
    int finalWritten = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(context.get(), bytes(plainText), &written, bytes(sealed.cipherText),
                          int(sealed.cipherText.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) != 1)
        return std::nullopt;
    // The tag is checked here.
    if (EVP_DecryptFinal_ex(context.get(), bytes(plainText) + written, &finalWritten) != 1)
        return std::nullopt;
    plainText.truncate(written + finalWritten);
    return plainText;
}

} // namespace core::aes_gcm
