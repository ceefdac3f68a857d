#pragma once

#include "core/models/wifi_network.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace device {

// "Open", "WEP", "WPA", "WPA2", "WPA3" or "Unknown" by the device's auth-mode code.
QString securityLabel(int auth);
// Every code but 0 needs a password.
inline bool isSecured(int auth) { return auth != 0; }
// By the same bands as the signal description.
QColor signalColor(int signalStrength);
// "Hidden Network" for an empty SSID.
QString displayName(const QString& ssid);

// What the Wi-Fi pages show of a network, with the network's own fields ("ssid", "rssi",
// "channel", "auth") so the password page gets it back whole.
QVariantMap networkView(const core::WifiNetwork& network);
std::optional<core::WifiNetwork> networkFromView(const QVariant& view);

// The password field's check; empty when the password is accepted.
QString validateWifiPassword(int auth, const QString& password);

} // namespace device
