/*
 * URLs of the two QML pages in the device pairing flow, kept in the app's resource tree.
 */
#pragma once

#include <QUrl>

namespace pairing::pages {

inline QUrl deviceTypeSelectionPage()
{
    return QUrl(QStringLiteral("qrc:/Draviks/DevicePairing/DeviceTypeSelectionPage.qml"));
}
inline QUrl devicePairingPage() { return QUrl(QStringLiteral("qrc:/Draviks/DevicePairing/DevicePairingPage.qml")); }

} // namespace pairing::pages
