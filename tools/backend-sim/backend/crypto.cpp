/*
 * Wraps OpenSSL for random ids and tokens, SHA-256 digests and salted PBKDF2 password hashes.
 * Values go in and out as lower-case hex. hashPassword draws a hex salt, decodes it to bytes for
 * derivation, and stores the salt, the key and the iteration count. verifyPassword decodes the
 * stored salt and key and repeats the derivation with the stored count.
 */
#include "backend/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace backend {

namespace {

constexpr size_t saltBytes = 16;
constexpr size_t keyBytes = 32;

// The high nibble comes first, so byte 0xA3 becomes "a3".
std::string toHex(const unsigned char* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex.push_back(digits[data[i] >> 4]);
        hex.push_back(digits[data[i] & 0x0f]);
    }
    return hex;
}

// Accepts both upper and lower case. An odd length or any non-hex character gives an empty vector,
// which verifyPassword reads as an unreadable stored value.
std::vector<unsigned char> fromHex(std::string_view hex)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    if (hex.size() % 2 != 0)
        return bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            return {};
        bytes.push_back(static_cast<unsigned char>(high << 4 | low));
    }
    return bytes;
}

// Always produces a 32-byte key; if OpenSSL reports failure, a runtime_error is thrown instead of
// returning a key.
std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations)
{
    std::vector<unsigned char> key(keyBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                          EVP_sha256(), int(key.size()), key.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

} // namespace

std::string randomHex(size_t bytes)
{
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), int(buffer.size())) != 1)
        throw std::runtime_error("the secure random source failed");
    return toHex(buffer.data(), buffer.size());
}

std::string sha256Hex(std::string_view data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return toHex(digest, sizeof digest);
}

PasswordHash hashPassword(std::string_view password, int iterations)
{
    const std::string salt = randomHex(saltBytes);
    const auto key = derive(password, fromHex(salt), iterations);
    return PasswordHash{salt, toHex(key.data(), key.size()), iterations};
}

bool verifyPassword(std::string_view password, const PasswordHash& stored)
{
    const auto salt = fromHex(stored.salt);
    const auto expected = fromHex(stored.hash);
    // A malformed stored record is refused before any derivation: an empty salt, a key that is not
    // 32 bytes, or a non-positive iteration count all return false.
    if (salt.empty() || expected.size() != keyBytes || stored.iterations <= 0)
        return false;
    const auto key = derive(password, salt, stored.iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(key.data(), expected.data(), keyBytes) == 0;
}

} // namespace backend
