/*
 * Builds failure statuses and renders a status as one readable line for the console: failure()
 * leaves every field at its default except the error text, and toString() prints absent optionals
 * as null, enums through enumName and the BSSID as a bracketed list of byte values.
 */
#include "provisioning/wifi_connection_status.h"

#include "provisioning/proto/config_payload.h"

#include <QStringList>

namespace provisioning {

WifiConnectionStatus WifiConnectionStatus::failure(QString error)
{
    WifiConnectionStatus status;
    status.error = std::move(error);
    return status;
}

QString WifiConnectionStatus::toString() const
{
    const QString null = QStringLiteral("null");
    QString bssidText = null;
    if (bssid) {
        QStringList bytes;
        // Each byte is widened through uchar, so a byte of 0xFF prints as 255 and not as -1.
        for (const char byte : *bssid)
            bytes.append(QString::number(static_cast<uchar>(byte)));
        bssidText = QLatin1Char('[') + bytes.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return QStringLiteral("WifiConnectionStatus(connected: %1, ssid: %2, state: %3, error: %4, ipAddress: %5, "
                          "channel: %6, authMode: %7, bssid: %8)")
        .arg(connected ? QStringLiteral("true") : QStringLiteral("false"), ssid, enumName(state), error.value_or(null),
             ipAddress.value_or(null), QString::number(channel), authMode ? enumName(*authMode) : null, bssidText);
}

} // namespace provisioning
