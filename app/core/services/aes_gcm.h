#pragma once

#include <QByteArray>

#include <optional>

namespace core::aes_gcm {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

struct Sealed {
    QByteArray cipherText; // as long as the plaintext
    QByteArray tag;        // kTagBytes
};

// Bytes from the system's secure random source; raises std::runtime_error when it fails.
QByteArray randomBytes(int count);

// AES-256-GCM without associated data. The key must have kKeyBytes and the nonce kNonceBytes
// (std::invalid_argument otherwise); an OpenSSL failure, or no libcrypto to load, raises
// std::runtime_error.
Sealed seal(const QByteArray& key, const QByteArray& nonce, const QByteArray& plainText);
// None when the tag does not match (a changed text, tag, nonce or key) or a length is wrong;
// std::runtime_error when libcrypto cannot be loaded.
std::optional<QByteArray> open(const QByteArray& key, const QByteArray& nonce, const Sealed& sealed);

} // namespace core::aes_gcm
