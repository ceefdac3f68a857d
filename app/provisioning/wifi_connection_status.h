#pragma once

#include "provisioning/proto/wifi_config.pb.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace provisioning {

// Why a device reports that it could not join the network, in its status replies' words.
namespace failure_text {
inline const QString kAuthenticationFailed = QStringLiteral("Authentication failed - check WiFi password");
inline const QString kNetworkNotFound = QStringLiteral("Network not found - check WiFi name");
inline const QString kConnectionFailed = QStringLiteral("Connection failed");
} // namespace failure_text

// The device's answer to one Wi-Fi status query, or why there is none.
struct WifiConnectionStatus {
    bool connected = false;
    QString ssid;
    prov::wifi::WifiStationState state = prov::wifi::WIFI_STATION_STATE_DISCONNECTED;
    std::optional<QString> error;
    std::optional<QString> ipAddress;
    int channel = 0;
    std::optional<prov::wifi::WifiAuthMode> authMode;
    std::optional<QByteArray> bssid;

    // Not connected, no SSID, disconnected, with the reason.
    static WifiConnectionStatus failure(QString error);

    // "WifiConnectionStatus(connected: ..., ssid: ..., state: ..., error: ..., ipAddress: ...,
    // channel: ..., authMode: ..., bssid: ...)"; absent values read "null".
    QString toString() const;

    friend bool operator==(const WifiConnectionStatus&, const WifiConnectionStatus&) = default;
};

} // namespace provisioning
