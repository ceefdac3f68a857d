#pragma once

#include "core/models/connection_stage.h"
#include "core/models/wifi_network.h"
#include "platform/ble_central.h"
#include "provisioning/prov_client.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace engine {
class BinaryMessenger;
}

namespace core {

// The waits of onboarding; tests shorten them.
struct ProvisioningTiming {
    std::chrono::milliseconds scanDuration = std::chrono::seconds(10);
    std::chrono::milliseconds connectLimit = std::chrono::seconds(35);
    std::chrono::milliseconds afterMtu = std::chrono::seconds(1);
    std::chrono::milliseconds afterDiscovery = std::chrono::seconds(2);
    std::chrono::milliseconds beforeCustomDataCheck = std::chrono::seconds(1);
    std::chrono::milliseconds transportOperationLimit = std::chrono::seconds(15);
    provisioning::ProvClientTiming client;
};

// All Bluetooth LE work of onboarding one device at a time: discovery of unprovisioned
// devices, the connection with its checks, transport and session, the user id, the device's
// Wi-Fi scan and the hand-over of the Wi-Fi credentials. Progress and failures go out as
// signals, to whoever listens at that moment.
class DeviceProvisioningService : public QObject {
    Q_OBJECT
public:
    // On the application's platform channels.
    explicit DeviceProvisioningService(ProvisioningTiming timing = {}, QObject* parent = nullptr);
    DeviceProvisioningService(engine::BinaryMessenger& messenger, ProvisioningTiming timing = {},
                              QObject* parent = nullptr);
    ~DeviceProvisioningService() override;

    // Fails with "Bluetooth is not available" when the computer has no Bluetooth LE.
    QCoro::Task<> initialize();
    // Starts a scan that the central ends by itself.
    QCoro::Task<> startScan();
    // Never fails.
    QCoro::Task<> stopScan();
    // True once the device is checked, has a session and took the user id.
    QCoro::Task<bool> connectToDevice(platform::BleDevice device, QString userId);
    QCoro::Task<bool> sendUserId(QString userId);
    // Never fails: a failure gives no networks.
    QCoro::Task<QList<WifiNetwork>> scanWifiNetworks();
    QCoro::Task<bool> configureWifi(QString ssid, QString password);
    // configureWifi with stage and error reporting; never fails.
    QCoro::Task<bool> verifyAndConnect(QString ssid, QString password);
    // Never fails.
    QCoro::Task<> disconnect();

    std::optional<QString> getConnectedDeviceName() const;
    // The list that every deviceListChanged hands out.
    const QList<platform::BleDevice>& foundDevices() const { return foundDevices_; }

signals:
    void deviceListChanged(const QList<platform::BleDevice>& devices);
    void connectionStageChanged(core::ConnectionStage stage);
    void errorOccurred(const QString& message);

private:
    void onScanResults(const QList<platform::BleScanResult>& results);
    void forgetScanSubscription();
    QCoro::Task<> establishConnection(platform::BleDevice device, QString userId);
    QCoro::Task<> requestMtu(QString remoteId);
    QCoro::Task<> pause(std::chrono::milliseconds duration);

    ProvisioningTiming timing_;
    std::unique_ptr<platform::BleCentral> central_;
    QList<platform::BleDevice> foundDevices_;
    std::optional<platform::BleDevice> connectedDevice_;
    // Shared, so that an exchange in progress keeps its client when disconnect() drops it.
    std::shared_ptr<provisioning::ProvClient> client_;
    bool listeningToScan_ = false;
    bool connecting_ = false;
    bool exchanging_ = false;
};

} // namespace core
