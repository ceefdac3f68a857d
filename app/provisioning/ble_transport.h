#pragma once

#include "platform/ble_central.h"
#include "provisioning/prov_transport.h"

#include <chrono>
#include <optional>

namespace provisioning {

// Runs the provisioning exchanges over Bluetooth LE: every request is one write with response
// to the endpoint's characteristic, and the reply is the value read back afterwards.
class BleTransport final : public ProvTransport {
    Q_OBJECT
public:
    // The central must outlive the transport. operationLimit bounds each write, read and
    // enabling of notifications.
    BleTransport(platform::BleCentral& central, QList<platform::BleService> services,
                 std::chrono::milliseconds operationLimit = std::chrono::seconds(15), QObject* parent = nullptr);

    // Fails with "Bluetooth not supported" when the central has no Bluetooth LE.
    QCoro::Task<> initialize();
    // Sets up the endpoints (init) with its console lines.
    void connect();
    // Binds the endpoints to the characteristics of every service, by UUID substring.
    void init();

    QCoro::Task<QByteArray> sendReceive(QString endpoint, QByteArray request) override;

private:
    platform::BleCentral& central_;
    QList<platform::BleService> services_;
    std::chrono::milliseconds limit_;
    std::optional<platform::BleCharacteristic> sessionChar_;
    std::optional<platform::BleCharacteristic> configChar_;
    std::optional<platform::BleCharacteristic> wifiCtrlChar_;
    std::optional<platform::BleCharacteristic> wifiScanChar_;
};

} // namespace provisioning
