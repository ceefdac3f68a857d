#pragma once

#include "core/models/wifi_credentials.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace core {

// Keeps one set of Wi-Fi credentials, encrypted with AES-256-GCM, in the secure store:
// "wifi_encryption_key" holds the base64 of a random 32-byte key (made on the first save),
// "wifi_credentials" the JSON record {"cipherText", "nonce", "mac"}, each base64. Every
// instance shares the two entries. Nothing here raises: failures read as false or none.
class WiFiCredentialsManager {
public:
    QCoro::Task<bool> saveCredentials(WiFiCredentials credentials) const;
    QCoro::Task<std::optional<WiFiCredentials>> getCredentials() const;
    QCoro::Task<bool> hasStoredCredentials() const;
    // Forgets the stored record (the key stays for the next save); true when nothing is left.
    QCoro::Task<bool> deleteCredentials() const;

    bool hasPermission() const { return true; }
    bool requestPermission() const { return true; }
};

} // namespace core
