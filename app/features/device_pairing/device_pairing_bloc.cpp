/*
 * Implements the pairing state machine. The constructor routes each event type to one handler; the
 * handler copies the current state, changes it and emits it. Service signals for connection stage
 * and errors become events. A scan adds a device-list subscription and a single-shot timer that
 * adds StopScanning after scanLimit. When the service asks for a verification code, stored Wi-Fi
 * credentials are sent directly if any exist; otherwise the state moves to the network list. close
 * drops the subscriptions and timer before the base close.
 */
#include "features/device_pairing/device_pairing_bloc.h"

#include "core/services/device_provisioning_service/device_provisioning_service.h"
#include "features/device/wifi_join.h"

#include <QPointer>

namespace pairing {

using core::ConnectionStage;

namespace {

// Every field is default except the device type, which also survives a reset.
DevicePairingState initialStateFor(std::optional<core::DeviceType> deviceType)
{
    DevicePairingState initial;
    initial.deviceType = deviceType;
    return initial;
}

} // namespace

DevicePairingBloc::DevicePairingBloc(core::DeviceType deviceType, core::DeviceProvisioningService& service,
                                     std::chrono::milliseconds scanLimit, QObject* parent)
    : Bloc(initialStateFor(deviceType), parent), service_(service), scanLimit_(scanLimit)
{
    on<StartScanning>([this](const StartScanning& event) { return onStartScanning(event); });
    on<StopScanning>([this](const StopScanning& event) { onStopScanning(event); });
    on<DevicesUpdated>([this](const DevicesUpdated& event) { onDevicesUpdated(event); });
    on<ConnectToDevice>([this](const ConnectToDevice& event) { return onConnectToDevice(event); });
    on<ConnectionStageUpdated>([this](const ConnectionStageUpdated& event) { return onConnectionStageUpdated(event); });
    on<ConnectionErrorOccurred>([this](const ConnectionErrorOccurred& event) { onConnectionErrorOccurred(event); });
    on<ResetPairing>([this](const ResetPairing& event) { return onResetPairing(event); });

    // Stage and error signals go through add like UI events, so they are handled in the same
    // order. The connections are kept so that close can cut them.
    stageSubscription_ = connect(&service_, &core::DeviceProvisioningService::connectionStageChanged, this,
                                 [this](ConnectionStage stage) {
                                     ConnectionStageUpdated event;
                                     event.stage = stage;
                                     add(event);
                                 });
    errorSubscription_ =
        connect(&service_, &core::DeviceProvisioningService::errorOccurred, this, [this](const QString& message) {
            ConnectionErrorOccurred event;
            event.message = message;
            add(event);
        });
}

// Calling close again after an explicit close is harmless: disconnecting an already broken
// connection does nothing.
DevicePairingBloc::~DevicePairingBloc() { close(); }

void DevicePairingBloc::close()
{
    cancelDeviceSubscription();
    QObject::disconnect(stageSubscription_);
    QObject::disconnect(errorSubscription_);
    cancelScanTimer();
    Bloc::close();
}

QString DevicePairingBloc::_getDeviceTypePrefix(core::DeviceType type) { return core::deviceTypeWireString(type); }

// Each error is a fresh shared pointer, so two states with the same error text still compare
// unequal.
void DevicePairingBloc::emitError(DevicePairingState next, const QString& message)
{
    next.error = std::make_shared<const ConnectionError>(ConnectionError{message});
    emitState(std::move(next));
}

void DevicePairingBloc::emitClearing(DevicePairingState next)
{
    next.error.reset();
    emitState(std::move(next));
}

// Destroying the timer stops it, so no later StopScanning arrives from it.
void DevicePairingBloc::cancelScanTimer() { scanTimer_.reset(); }

void DevicePairingBloc::cancelDeviceSubscription()
{
    QObject::disconnect(deviceSubscription_);
    deviceSubscription_ = {};
}

QCoro::Task<> DevicePairingBloc::onStartScanning(const StartScanning& event)
{
    QPointer<DevicePairingBloc> self(this);
    const core::DeviceType deviceType = event.deviceType;
    // An earlier timer is dropped, so a rescan gets a full scanLimit instead of ending on the old
    // deadline.
    cancelScanTimer();
    DevicePairingState scanning = state();
    scanning.isScanning = true;
    scanning.connectionStage = ConnectionStage::scanning;
    scanning.deviceType = deviceType;
    emitClearing(std::move(scanning));
    try {
        co_await service_.initialize();
        // The handler ends silently if the bloc was destroyed or closed during initialize.
        if (!self || isClosed())
            co_return;
        // Replaces any previous subscription, so a rescan does not add each device list twice.
        cancelDeviceSubscription();
        deviceSubscription_ = connect(&service_, &core::DeviceProvisioningService::deviceListChanged, this,
                                      [this, deviceType](const QList<platform::BleDevice>& devices) {
                                          DevicesUpdated updated;
                                          updated.devices = devices;
                                          updated.deviceType = deviceType;
                                          add(updated);
                                      });
        co_await service_.startScan();
        if (!self || isClosed())
            co_return;
        // The limit counts from the end of startScan. With the default limit, a StopScanning event
        // ends the scan 25 seconds later.
        scanTimer_ = std::make_unique<QTimer>();
        scanTimer_->setSingleShot(true);
        connect(scanTimer_.get(), &QTimer::timeout, this, [this] { add(StopScanning{}); });
        scanTimer_->start(scanLimit_);
    } catch (const std::exception&) {
        if (!self)
            co_return;
        cancelScanTimer();
        // An exception from initialize or startScan stops scanning with an error. The stage stays
        // at scanning.
        DevicePairingState failed = state();
        failed.isScanning = false;
        emitError(std::move(failed), QStringLiteral("Failed to start scanning"));
    }
}

void DevicePairingBloc::onStopScanning(const StopScanning&)
{
    QCoro::Task<> stopping = service_.stopScan();
    // Dropping the timer keeps an explicit stop from being followed by a second StopScanning on
    // timeout.
    cancelScanTimer();
    DevicePairingState stopped = state();
    stopped.isScanning = false;
    emitClearing(std::move(stopped));
}

void DevicePairingBloc::onDevicesUpdated(const DevicesUpdated& event)
{
    // Keeps only devices whose lowercased name starts with the line's wire string. With prefix
    // orvane, a device named Orvane-12 is kept and Nimbrel-3 is dropped.
    const QString prefix = _getDeviceTypePrefix(event.deviceType);
    DevicePairingState next = state();
    // The list is rebuilt from each update, so devices missing from the latest scan results
    // disappear.
    next.devices.clear();
    for (const platform::BleDevice& device : event.devices) {
        if (device.platformName.toLower().startsWith(prefix))
            next.devices.append(device);
    }
    emitClearing(std::move(next));
}

QCoro::Task<> DevicePairingBloc::onConnectToDevice(const ConnectToDevice& event)
{
    QPointer<DevicePairingBloc> self(this);
    DevicePairingState connecting = state();
    connecting.isConnecting = true;
    connecting.selectedDevice = event.device;
    connecting.connectionStage = ConnectionStage::connecting;
    // The chosen device and the connecting stage are shown before the await.
    emitClearing(std::move(connecting));
    bool connected = false;
    try {
        connected = co_await service_.connectToDevice(event.device, event.userId);
    } catch (const std::exception&) {
        connected = false;
    }
    // Success emits nothing here; later progress arrives as stage events from the service. A
    // thrown exception is handled as a false result.
    if (!self || connected)
        co_return;
    DevicePairingState failed = state();
    failed.isConnecting = false;
    emitError(std::move(failed), QStringLiteral("Failed to connect to device"));
}

QCoro::Task<> DevicePairingBloc::onConnectionStageUpdated(const ConnectionStageUpdated& event)
{
    const ConnectionStage stage = event.stage;
    DevicePairingState next = state();
    next.connectionStage = stage;
    // Waiting for Wi-Fi shows step 3 as busy, and either Wi-Fi result shows step 3 as idle. Every
    // other stage only marks busy and keeps the step.
    switch (stage) {
    case ConnectionStage::gettingVerificationCode:
        // This stage hands over to the credentials check, which emits its own state, so the
        // prepared next is discarded.
        co_await _checkSavedCredentialsAndProceed();
        co_return;
    case ConnectionStage::waitingForWifiConnection:
        next.currentStep = 3;
        next.isConnecting = true;
        break;
    case ConnectionStage::wifiConnected:
    case ConnectionStage::wifiConnectionFailed:
        next.currentStep = 3;
        next.isConnecting = false;
        break;
    default:
        next.isConnecting = true;
        break;
    }
    emitClearing(std::move(next));
}

QCoro::Task<> DevicePairingBloc::_checkSavedCredentialsAndProceed()
{
    QPointer<DevicePairingBloc> self(this);
    std::optional<core::WiFiCredentials> stored;
    try {
        // After a hand-over that did not end on the network the user picks the network and
        // types the password again: stored credentials that failed must not lock them out.
        bool has = false;
        // After a failed join, stored credentials are not looked up at all; has stays false and
        // the network list is shown.
        if (!service_.lastJoinFailed()) {
            has = co_await credentials_.hasStoredCredentials();
            if (!self || isClosed())
                co_return;
        }
        if (has) {
            stored = co_await credentials_.getCredentials();
            if (!self || isClosed())
                co_return;
        }
    } catch (const std::exception&) {
        stored.reset();
    }
    // Step 2 is the network list. The stage stays at gettingVerificationCode while the user picks
    // a network.
    if (!stored) {
        DevicePairingState wifiList = state();
        wifiList.connectionStage = ConnectionStage::gettingVerificationCode;
        wifiList.currentStep = 2;
        wifiList.isConnecting = false;
        emitClearing(std::move(wifiList));
        co_return;
    }
    DevicePairingState sending = state();
    sending.connectionStage = ConnectionStage::sendingWiFiCredentials;
    sending.currentStep = 3;
    sending.isConnecting = true;
    emitClearing(std::move(sending));
    // The outcome arrives as a stage or an error text from the service; credentials that the
    // network refused are forgotten on the way.
    co_await onboarding::sendCredentials(service_, stored->ssid, stored->password);
}

// The service's message is discarded; every service error is shown with the same fixed text.
void DevicePairingBloc::onConnectionErrorOccurred(const ConnectionErrorOccurred&)
{
    DevicePairingState failed = state();
    failed.isConnecting = false;
    emitError(std::move(failed), QStringLiteral("Connection failed"));
}

QCoro::Task<> DevicePairingBloc::onResetPairing(const ResetPairing&)
{
    QPointer<DevicePairingBloc> self(this);
    // The state returns to the start only after the device link is closed. If the bloc is
    // destroyed during the disconnect, nothing is emitted.
    co_await service_.disconnect();
    if (!self)
        co_return;
    cancelScanTimer();
    // List, selection, step, flags and error return to their defaults. Scanning is not restarted
    // here.
    emitState(initialStateFor(state().deviceType));
}

} // namespace pairing

#include "moc_device_pairing_bloc.cpp"
