/*
 * Turns a scanned network into the map the Wi-Fi pages show, and back. It gives auth codes their
 * labels, signal strengths their colour bands and an empty SSID the name "Hidden Network".
 * networkFromView reads back only the four raw fields. It also checks the password field.
 */
#include "features/device/wifi_network_view.h"

namespace device {

QString securityLabel(int auth)
{
    // Codes 4 and 5, like any code not listed, give "Unknown".
    switch (auth) {
    case 0:
        return QStringLiteral("Open");
    case 1:
        return QStringLiteral("WEP");
    case 2:
        return QStringLiteral("WPA");
    case 3:
        return QStringLiteral("WPA2");
    case 6: // WPA3 personal
    case 7: // WPA2/WPA3 mixed
        return QStringLiteral("WPA3");
    default:
        return QStringLiteral("Unknown");
    }
}

QColor signalColor(int signalStrength)
{
    // Bands from the top down: 80 and up, 60, 40, 20, then below 20. For example 65 is light
    // green, and 10 or a negative value is red.
    if (signalStrength >= 80)
        return QColor(0x4c, 0xaf, 0x50); // green
    if (signalStrength >= 60)
        return QColor(0x8b, 0xc3, 0x4a); // light green
    if (signalStrength >= 40)
        return QColor(0xff, 0x98, 0x00); // orange
    if (signalStrength >= 20)
        return QColor(0xff, 0x57, 0x22); // deep orange
    return QColor(0xf4, 0x43, 0x36);     // red
}

QString displayName(const QString& ssid) { return ssid.isEmpty() ? QStringLiteral("Hidden Network") : ssid; }

QVariantMap networkView(const core::WifiNetwork& network)
{
    return {{QStringLiteral("ssid"), network.ssid},
            {QStringLiteral("rssi"), network.rssi},
            {QStringLiteral("channel"), network.channel},
            {QStringLiteral("auth"), network.auth},
            {QStringLiteral("name"), displayName(network.ssid)},
            {QStringLiteral("signalDescription"), network.signalDescription()},
            {QStringLiteral("signalColor"), signalColor(network.signalStrength())},
            {QStringLiteral("securityLabel"), securityLabel(network.auth)},
            {QStringLiteral("secured"), isSecured(network.auth)}};
}

std::optional<core::WifiNetwork> networkFromView(const QVariant& view)
{
    const QVariantMap map = view.toMap();
    // A map without "ssid", or a value that is not a map, is no network. Another missing field
    // reads as 0.
    if (!map.contains(QStringLiteral("ssid")))
        return std::nullopt;
    // The shown fields, such as name and colour, are not read back.
    core::WifiNetwork network;
    network.ssid = map.value(QStringLiteral("ssid")).toString();
    network.rssi = map.value(QStringLiteral("rssi")).toInt();
    network.channel = map.value(QStringLiteral("channel")).toInt();
    network.auth = map.value(QStringLiteral("auth")).toInt();
    return network;
}

QString validateWifiPassword(int auth, const QString& password)
{
    // The required check comes first: auth 3 with "" gets the required message, auth 3 with "abc"
    // the length one.
    if (isSecured(auth) && password.isEmpty())
        return QStringLiteral("Password is required for secured networks");
    // Any non-empty password under 8 characters is refused, even on an open network. size counts
    // UTF-16 code units.
    if (!password.isEmpty() && password.size() < 8)
        return QStringLiteral("Password must be at least 8 characters");
    // An empty string means the password is accepted, as with auth 0 and "".
    return {};
}

} // namespace device
