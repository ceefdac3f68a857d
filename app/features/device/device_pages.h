/*
 * Gives the QML page addresses of the Wi-Fi password entry page and the device connecting page.
 */
#pragma once

#include <QUrl>

namespace device::pages {

inline QUrl wifiPasswordEntryPage() { return QUrl(QStringLiteral("qrc:/Draviks/Device/WifiPasswordEntryPage.qml")); }
inline QUrl deviceConnectingPage() { return QUrl(QStringLiteral("qrc:/Draviks/Device/DeviceConnectingPage.qml")); }

} // namespace device::pages
