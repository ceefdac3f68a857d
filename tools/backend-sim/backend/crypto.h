#pragma once

#include <string>
#include <string_view>

#include "backend/records.h"

namespace backend {

// Lower-case hex of `bytes` bytes from OpenSSL's secure random source.
std::string randomHex(size_t bytes);
std::string sha256Hex(std::string_view data);

// PBKDF2-HMAC-SHA256 with a fresh 16-byte salt.
PasswordHash hashPassword(std::string_view password, int iterations);
// Compares in constant time.
bool verifyPassword(std::string_view password, const PasswordHash& stored);

} // namespace backend
