#pragma once

#include <QString>

#include <cstddef>
#include <functional>

namespace core {

// One Wi-Fi network as a device reports it in a scan during onboarding.
struct WifiNetwork {
    QString ssid;
    int rssi = 0; // dBm, negative
    int channel = 0;
    int auth = 0; // authentication mode number as the device reports it

    // 0..100 from the RSSI: -100 dBm and below give 0, -30 dBm and above give 100.
    int signalStrength() const;
    // "Excellent", "Good", "Fair", "Weak" or "Very Weak".
    QString signalDescription() const;
    // "WifiNetwork(ssid: <ssid>, rssi: <rssi>, channel: <channel>, auth: <auth>)"
    QString toString() const;

    friend bool operator==(const WifiNetwork&, const WifiNetwork&) = default;
};

size_t qHash(const WifiNetwork& network, size_t seed = 0) noexcept;

} // namespace core

template <>
struct std::hash<core::WifiNetwork> {
    size_t operator()(const core::WifiNetwork& network) const noexcept { return core::qHash(network); }
};
