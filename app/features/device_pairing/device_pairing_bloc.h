#pragma once

#include "core/bloc/bloc.h"
#include "core/models/connection_stage.h"
#include "core/models/device_type.h"
#include "core/services/wifi_credentials_manager.h"
#include "platform/ble_central.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace core {
class DeviceProvisioningService;
}

namespace pairing {

// A failure to show once. Compared by identity: every failure is a new value.
struct ConnectionError {
    QString message;
};

struct DevicePairingState {
    bool isScanning = false;
    bool isConnecting = false;
    QList<platform::BleDevice> devices;
    std::optional<platform::BleDevice> selectedDevice;
    // 0 device scan and list, 2 Wi-Fi network list, 3 Wi-Fi connection status.
    int currentStep = 0;
    std::shared_ptr<const ConnectionError> error;
    core::ConnectionStage connectionStage = core::ConnectionStage::scanning;
    std::optional<core::DeviceType> deviceType;

    friend bool operator==(const DevicePairingState&, const DevicePairingState&) = default;
};

struct DevicePairingEvent {};

struct StartScanning : DevicePairingEvent {
    core::DeviceType deviceType = core::DeviceType::orvane;
    friend bool operator==(const StartScanning&, const StartScanning&) = default;
};
struct StopScanning : DevicePairingEvent {
    friend bool operator==(const StopScanning&, const StopScanning&) = default;
};
struct DevicesUpdated : DevicePairingEvent {
    QList<platform::BleDevice> devices;
    core::DeviceType deviceType = core::DeviceType::orvane;
    friend bool operator==(const DevicesUpdated&, const DevicesUpdated&) = default;
};
struct ConnectToDevice : DevicePairingEvent {
    platform::BleDevice device;
    QString userId;
    friend bool operator==(const ConnectToDevice&, const ConnectToDevice&) = default;
};
struct ResetPairing : DevicePairingEvent {
    friend bool operator==(const ResetPairing&, const ResetPairing&) = default;
};
struct ConnectionStageUpdated : DevicePairingEvent {
    core::ConnectionStage stage = core::ConnectionStage::scanning;
    friend bool operator==(const ConnectionStageUpdated&, const ConnectionStageUpdated&) = default;
};
struct ConnectionErrorOccurred : DevicePairingEvent {
    QString message;
    friend bool operator==(const ConnectionErrorOccurred&, const ConnectionErrorOccurred&) = default;
};

// The state of one device onboarding: the scan for devices of one line, the connection to the
// chosen one and the hand-over to the Wi-Fi set-up, with stored credentials when there are any.
class DevicePairingBloc : public core::Bloc<DevicePairingEvent, DevicePairingState> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kScanLimit = std::chrono::seconds(25);

    DevicePairingBloc(core::DeviceType deviceType, core::DeviceProvisioningService& service,
                      std::chrono::milliseconds scanLimit = kScanLimit, QObject* parent = nullptr);
    ~DevicePairingBloc() override;

    // Releases the subscriptions and the scan timer; neither stops the scan nor disconnects.
    void close() override;

    // "orvane", "nimbrel" or "quilvo".
    static QString _getDeviceTypePrefix(core::DeviceType type);

private:
    QCoro::Task<> onStartScanning(const StartScanning& event);
    void onStopScanning(const StopScanning& event);
    void onDevicesUpdated(const DevicesUpdated& event);
    QCoro::Task<> onConnectToDevice(const ConnectToDevice& event);
    QCoro::Task<> onConnectionStageUpdated(const ConnectionStageUpdated& event);
    void onConnectionErrorOccurred(const ConnectionErrorOccurred& event);
    QCoro::Task<> onResetPairing(const ResetPairing& event);
    QCoro::Task<> _checkSavedCredentialsAndProceed();

    void emitError(DevicePairingState next, const QString& message);
    // Every change that sets no error clears it.
    void emitClearing(DevicePairingState next);
    void cancelScanTimer();
    void cancelDeviceSubscription();

    core::DeviceProvisioningService& service_;
    core::WiFiCredentialsManager credentials_;
    std::chrono::milliseconds scanLimit_;
    QMetaObject::Connection deviceSubscription_;
    QMetaObject::Connection stageSubscription_;
    QMetaObject::Connection errorSubscription_;
    std::unique_ptr<QTimer> scanTimer_;
};

} // namespace pairing
