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
    // Credentials given while the device scans for networks go out once the scan has ended.
    QCoro::Task<bool> configureWifi(QString ssid, QString password);
    // configureWifi with stage and error reporting; never fails.
    QCoro::Task<bool> verifyAndConnect(QString ssid, QString password);
    // verifyAndConnect with the reason why the device did not join: its own where its status
    // said so, else the text that went out on the error stream or what cut the exchange short.
    QCoro::Task<provisioning::WifiJoinOutcome> joinNetwork(QString ssid, QString password);
    // True when the last hand-over of credentials, from whatever page, did not end on the
    // network: the next onboarding asks for the network again rather than reuse stored ones.
    bool lastJoinFailed() const { return lastJoinFailed_; }
    // Never fails.
    QCoro::Task<> disconnect();

    std::optional<QString> getConnectedDeviceName() const;
    // The list that every deviceListChanged hands out.
    const QList<platform::BleDevice>& foundDevices() const { return foundDevices_; }

signals:
    void deviceListChanged(const QList<platform::BleDevice>& devices);
    void connectionStageChanged(core::ConnectionStage stage);
    void errorOccurred(const QString& message);
    // A device-side Wi-Fi scan has ended; a hand-over may be waiting for it.
    void wifiScanFinished();

private:
    void onScanResults(const QList<platform::BleScanResult>& results);
    void forgetScanSubscription();
    QCoro::Task<> establishConnection(platform::BleDevice device, QString userId);
    QCoro::Task<> requestMtu(QString remoteId);
    QCoro::Task<> pause(std::chrono::milliseconds duration);
    QCoro::Task<provisioning::WifiJoinOutcome> configure(QString ssid, QString password);

    ProvisioningTiming timing_;
    std::unique_ptr<platform::BleCentral> central_;
    QList<platform::BleDevice> foundDevices_;
    std::optional<platform::BleDevice> connectedDevice_;
    // Shared, so that an exchange in progress keeps its client when disconnect() drops it.
    std::shared_ptr<provisioning::ProvClient> client_;
    bool listeningToScan_ = false;
    bool connecting_ = false;
    // The device serves one exchange at a time: a scan or a hand-over of credentials.
    bool scanningWifi_ = false;
    bool configuringWifi_ = false;
    bool lastJoinFailed_ = false;
};

} // namespace core
