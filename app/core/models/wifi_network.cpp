/*
 * Derives a 0..100 signal strength and a word for it from a scanned network's RSSI. It also gives
 * the network a text form and a hash over the same four fields that equality compares.
 */
#include "core/models/wifi_network.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace core {

int WifiNetwork::signalStrength() const
{
    // Linear over -100..-30 dBm: -65 gives 35/70*100 = 50, -30 gives 100, and -110 gives about -14
    // before clamping to 0.
    const double percent = (rssi + 100.0) / 70.0 * 100.0;
    // std::round rounds halves away from zero.
    return static_cast<int>(std::round(std::clamp(percent, 0.0, 100.0)));
}

QString WifiNetwork::signalDescription() const
{
    const int strength = signalStrength();
    if (strength >= 80)
        return QStringLiteral("Excellent");
    if (strength >= 60)
        return QStringLiteral("Good");
    if (strength >= 40)
        return QStringLiteral("Fair");
    // Checked after the higher bands, so 20..39 falls through to "Weak" and only values below 20
    // are "Very Weak".
    if (strength < 20)
        return QStringLiteral("Very Weak");
    return QStringLiteral("Weak");
}

QString WifiNetwork::toString() const
{
    return QStringLiteral("WifiNetwork(ssid: %1, rssi: %2, channel: %3, auth: %4)")
        .arg(ssid)
        .arg(rssi)
        .arg(channel)
        .arg(auth);
}

size_t qHash(const WifiNetwork& network, size_t seed) noexcept
{
    // Hashes all four fields, so networks that compare equal also hash alike.
    return qHashMulti(seed, network.ssid, network.rssi, network.channel, network.auth);
}

} // namespace core
