#pragma once

#include "provisioning/proto/scan_payload.h"
#include "provisioning/prov_transport.h"
#include "provisioning/security0.h"
#include "provisioning/wifi_connection_status.h"
#include "provisioning/wifi_join_outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

namespace provisioning {

// The waits of the client; tests shorten them.
struct ProvClientTiming {
    std::chrono::milliseconds scanPollInterval = std::chrono::seconds(1);
    std::chrono::milliseconds afterApply = std::chrono::seconds(1);
    std::chrono::milliseconds statusPollInterval = std::chrono::seconds(2);
    // How many status queries follow a configuration before the client gives up (about a
    // minute with a device that answers at once).
    int statusPollAttempts = 30;
};

// The client side of the provisioning protocol for one connected device: session, the
// device's Wi-Fi scan, the Wi-Fi credentials and the following of the device's Wi-Fi status.
// Operations are called one at a time. Console lines start with "[ProvClient] ".
class ProvClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kScanStatusPolls = 10;
    static constexpr std::uint64_t kFirstBatch = 5;
    static constexpr std::uint64_t kLargestBatch = 20;

    explicit ProvClient(std::unique_ptr<ProvTransport> transport, Security0 security = {}, ProvClientTiming timing = {},
                        QObject* parent = nullptr);
    ~ProvClient() override;

    bool sessionEstablished() const { return sessionEstablished_; }

    // The Security0 handshake; true when the device answered.
    QCoro::Task<bool> establishSession();
    // The networks the device sees, in the order it reports them; every failure gives none.
    QCoro::Task<QList<WifiAP>> startWifiScan();
    // Sends the credentials, applies them and follows the device; true when it joined.
    QCoro::Task<bool> configureWifi(QString ssid, QString password);
    // configureWifi with the reason why the device did not join.
    QCoro::Task<WifiJoinOutcome> joinWifi(QString ssid, QString password);
    // Never fails: a failure is a status with an error text.
    QCoro::Task<WifiConnectionStatus> getWifiStatus();
    // One exchange on the configuration endpoint through the security scheme; failures pass on.
    QCoro::Task<QByteArray> sendReceiveCustomData(QByteArray data);

private:
    QCoro::Task<QList<WifiAP>> fetchScanResults(std::uint64_t count);
    QCoro::Task<WifiJoinOutcome> _pollWifiConnectionStatus();

    std::unique_ptr<ProvTransport> transport_;
    Security0 security_;
    ProvClientTiming timing_;
    bool sessionEstablished_ = false;
};

} // namespace provisioning
