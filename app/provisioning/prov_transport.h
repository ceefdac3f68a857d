#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace provisioning {

// The endpoint names of the transport.
namespace endpoint {
inline constexpr const char* kSession = "prov-session";
inline constexpr const char* kConfig = "prov-config";
inline constexpr const char* kControl = "prov-ctrl";
inline constexpr const char* kWifiScan = "wifi_scan";
} // namespace endpoint

// Whether a failure's text is the central's report that the device is no longer connected
// ("device is not connected" and the like).
inline bool isLostConnection(const QString& failureText)
{
    return failureText.contains(QLatin1String("not connected"));
}

// Carries one request to a named endpoint of the device and gives back its reply. Exchanges
// are awaited one after the other, never two at once.
class ProvTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<QByteArray> sendReceive(QString endpoint, QByteArray request) = 0;
};

} // namespace provisioning
