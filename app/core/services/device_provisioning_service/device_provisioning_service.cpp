/*
 * Runs onboarding over one owned BleCentral. startScan fills foundDevices_ with unprovisioned
 * devices. connectToDevice stops the scan, drops any earlier link, connects, negotiates the MTU,
 * checks the provisioning service and its characteristics, builds a BleTransport and a Security0
 * session, and writes the user id. The ProvClient kept in client_ then serves scanWifiNetworks and
 * joinNetwork, while the scanningWifi_ and configuringWifi_ flags keep the device to one exchange
 * at a time. Coroutines hold a QPointer to the object and return quietly once it is gone; checks
 * throw through fail, and most public calls report the text on errorOccurred.
 */
#include "core/services/device_provisioning_service/device_provisioning_service.h"

#include "core/models/device_type.h"
#include "core/services/debug_log_service.h"
#include "failure/failure.h"
#include "platform/platform_messenger.h"
#include "provisioning/ble_transport.h"
#include "provisioning/gatt_ids.h"
#include "provisioning/security0.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QPointer>

#include <algorithm>
#include <array>
#include <exception>

namespace core {

namespace {

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

void log(const QString& message) { DebugLogService::instance().log(message); }

// Marked noreturn so callers can use it as a guard with no return after it; the text travels as a
// MessageFailure exception.
[[noreturn]] void fail(const QString& message) { throw MessageFailure(message.toStdString()); }

// Only the reported UUID is lowercased, so a match needs the expected constant to be lowercase
// already; an uppercase report such as "A1B2" then matches "a1b2".
bool isUuid(const QString& uuid, const char* expected) { return uuid.toLower() == QLatin1String(expected); }

// Returns a pointer into the caller's list, so it is valid only while that list lives; the first
// match wins and nullptr means the service is absent.
const platform::BleService* provisioningService(const QList<platform::BleService>& services)
{
    for (const platform::BleService& service : services) {
        if (isUuid(service.uuid, provisioning::gatt::kProvisioningService))
            return &service;
    }
    return nullptr;
}

// Same search over one service's characteristics; the pointer refers into service.characteristics.
const platform::BleCharacteristic* characteristicOf(const platform::BleService& service, const char* uuid)
{
    for (const platform::BleCharacteristic& characteristic : service.characteristics) {
        if (isUuid(characteristic.uuid, uuid))
            return &characteristic;
    }
    return nullptr;
}

// Turns a missing characteristic into a thrown failure carrying the caller's own text.
void requireCharacteristic(const platform::BleService& service, const char* uuid, const char* missingText)
{
    if (!characteristicOf(service, uuid))
        fail(QString::fromLatin1(missingText));
}

// Accepted by the name of a device line, or else by the provisioning service it advertises.
bool isUnprovisionedDevice(const platform::BleScanResult& result)
{
    // The name is lowercased before the prefix test, so a match also needs the wire string of the
    // type to be lowercase; a device whose name matches nothing can still qualify through its
    // advertised UUIDs below.
    const QString name = result.device.platformName.toLower();
    for (DeviceType type : kDeviceTypes) {
        if (name.startsWith(deviceTypeWireString(type)))
            return true;
    }
    for (const QString& uuid : result.advertisedServiceUuids) {
        if (isUuid(uuid, provisioning::gatt::kProvisioningService))
            return true;
    }
    return false;
}

// Copies the four fields one for one; nothing is filtered or converted.
WifiNetwork toNetwork(const provisioning::WifiAP& accessPoint)
{
    WifiNetwork network;
    network.ssid = accessPoint.ssid;
    network.rssi = accessPoint.rssi;
    network.channel = accessPoint.channel;
    network.auth = accessPoint.auth;
    return network;
}

// The MTU asked for first, then the fallback.
constexpr std::array kMtuRequests{512, 256};

// Only the first request, 512, is logged as an update and any other as a fallback. For example,
// (256, 247) gives "MTU fallback successful: 247 bytes": the granted value, not the requested one.
QString mtuGrantedEntry(int requested, int granted)
{
    const QString entry = requested == kMtuRequests.front() ? QStringLiteral("MTU update successful: %1 bytes")
                                                            : QStringLiteral("MTU fallback successful: %1 bytes");
    return entry.arg(granted);
}

} // namespace

// Delegates to the other constructor with the application's platform messenger.
DeviceProvisioningService::DeviceProvisioningService(ProvisioningTiming timing, QObject* parent)
    : DeviceProvisioningService(platform::messenger(), timing, parent)
{
}

// central_ is created here and owned for the object's whole life; every BLE call in this file goes
// through it.
DeviceProvisioningService::DeviceProvisioningService(engine::BinaryMessenger& messenger, ProvisioningTiming timing,
                                                     QObject* parent)
    : QObject(parent), timing_(timing), central_(std::make_unique<platform::BleCentral>(messenger))
{
}

// Only the scan-results connection is dropped, if one is held; nothing is awaited, since a
// destructor cannot co_await.
DeviceProvisioningService::~DeviceProvisioningService() { forgetScanSubscription(); }

QCoro::Task<> DeviceProvisioningService::pause(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}

// A missing Bluetooth LE and any failing support query are both signalled, while the object still
// lives, and rethrown to the awaiting caller.
QCoro::Task<> DeviceProvisioningService::initialize()
{
    QPointer<DeviceProvisioningService> self(this);
    try {
        const bool supported = co_await central_->isSupported();
        if (!self)
            co_return;
        if (!supported)
            fail(QStringLiteral("Bluetooth is not available"));
    } catch (const std::exception& error) {
        if (self)
            emit errorOccurred(QStringLiteral("Failed to initialize Bluetooth: ") + errorText(error));
        throw;
    }
}

QCoro::Task<> DeviceProvisioningService::startScan()
{
    QPointer<DeviceProvisioningService> self(this);
    // The exception is kept here because co_await cannot appear inside a catch handler; the stop
    // runs after the handler, then the same exception is rethrown.
    std::exception_ptr failure;
    try {
        // The list is emptied and announced before the old scan is stopped, so listeners show an
        // empty list at once.
        emit connectionStageChanged(ConnectionStage::scanning);
        foundDevices_.clear();
        emit deviceListChanged(foundDevices_);
        // Also drops any earlier subscription, so the connect below is never made twice.
        co_await stopScan();
        if (!self)
            co_return;
        // Subscribed before the scan starts so that results arriving during the await are not
        // lost; listeningToScan_ records it for forgetScanSubscription.
        connect(central_.get(), &platform::BleCentral::scanResults, this, &DeviceProvisioningService::onScanResults);
        listeningToScan_ = true;
        co_await central_->startScan(timing_.scanDuration);
        if (!self)
            co_return;
        log(QStringLiteral("Scan started"));
        co_return;
    } catch (const std::exception& error) {
        // With the object gone, the exception reaches the caller untouched and no stop is
        // attempted.
        if (!self)
            throw;
        emit errorOccurred(QStringLiteral("Scan failed: ") + errorText(error));
        failure = std::current_exception();
    }
    co_await stopScan();
    std::rethrow_exception(failure);
}

void DeviceProvisioningService::onScanResults(const QList<platform::BleScanResult>& results)
{
    // A device is skipped if its remoteId is already listed, including one added earlier in the
    // same batch. Each new device emits the whole list once, so a batch adding three devices emits
    // three times.
    for (const platform::BleScanResult& result : results) {
        const bool known =
            std::any_of(foundDevices_.cbegin(), foundDevices_.cend(), [&result](const platform::BleDevice& device) {
                return device.remoteId == result.device.remoteId;
            });
        if (known || !isUnprovisionedDevice(result))
            continue;
        foundDevices_.append(result.device);
        emit deviceListChanged(foundDevices_);
    }
}

void DeviceProvisioningService::forgetScanSubscription()
{
    // The flag makes repeated calls do nothing, and disconnect is only attempted when startScan
    // made the connection.
    if (!listeningToScan_)
        return;
    listeningToScan_ = false;
    QObject::disconnect(central_.get(), &platform::BleCentral::scanResults, this,
                        &DeviceProvisioningService::onScanResults);
}

QCoro::Task<> DeviceProvisioningService::stopScan()
{
    // Unsubscribes first, so no late results reach foundDevices_ even when the central's stop
    // throws, which is swallowed below.
    forgetScanSubscription();
    try {
        co_await central_->stopScan();
    } catch (const std::exception&) {
        // A central that cannot stop has nothing running to stop.
    }
}

QCoro::Task<bool> DeviceProvisioningService::connectToDevice(platform::BleDevice device, QString userId)
{
    if (connecting_) {
        // One device at a time: the running connection keeps its device.
        emit errorOccurred(QStringLiteral("Connection failed: Exception: A connection is already in progress"));
        co_return false;
    }
    QPointer<DeviceProvisioningService> self(this);
    // Set before any await, so a second call arriving during the connection is refused by the
    // check above.
    connecting_ = true;
    emit connectionStageChanged(ConnectionStage::connecting);
    log(QStringLiteral("Connecting to device: ") + device.platformName);
    try {
        // The scan stops, then any previous device and client are dropped, before
        // establishConnection fills connectedDevice_ and client_ for this device.
        co_await stopScan();
        if (!self)
            co_return false;
        co_await disconnect();
        if (!self)
            co_return false;
        co_await establishConnection(device, userId);
        if (!self)
            co_return false;
        // Cleared before the stage signal, so a listener reacting to it may already start another
        // connection.
        connecting_ = false;
        emit connectionStageChanged(ConnectionStage::gettingVerificationCode);
        co_return true;
    } catch (const std::exception& error) {
        if (!self)
            co_return false;
        const QString text = errorText(error);
        log(QStringLiteral("Connection error: ") + text);
        emit errorOccurred(QStringLiteral("Connection failed: ") + text);
    }
    // The partly built link is torn down outside the handler, disconnecting the device and
    // dropping the client; only then is the guard released.
    co_await disconnect();
    if (self)
        connecting_ = false;
    co_return false;
}

// Tries 512, then 256. The first grant is logged and followed by the afterMtu pause, and then the
// loop ends. If every request fails, the function still returns without throwing, so the MTU never
// fails the connection.
QCoro::Task<> DeviceProvisioningService::requestMtu(QString remoteId)
{
    QPointer<DeviceProvisioningService> self(this);
    for (const int mtu : kMtuRequests) {
        try {
            const int granted = co_await central_->requestMtu(remoteId, mtu);
            if (!self)
                co_return;
            log(mtuGrantedEntry(mtu, granted));
            co_await pause(timing_.afterMtu);
            co_return;
        } catch (const std::exception& error) {
            if (!self)
                co_return;
            log(QStringLiteral("MTU request of %1 failed: %2").arg(mtu).arg(errorText(error)));
        }
    }
    // The default MTU works too, only more slowly.
}

QCoro::Task<> DeviceProvisioningService::establishConnection(platform::BleDevice device, QString userId)
{
    QPointer<DeviceProvisioningService> self(this);
    // Set before connecting, so a failure anywhere below still lets disconnect() in
    // connectToDevice find and close this device.
    connectedDevice_ = device;
    co_await central_->connectDevice(device.remoteId, timing_.connectLimit);
    if (!self)
        co_return;
    co_await requestMtu(device.remoteId);
    if (!self)
        co_return;

    emit connectionStageChanged(ConnectionStage::discoveringServices);
    const QList<platform::BleService> services = co_await central_->discoverServices(device.remoteId);
    if (!self)
        co_return;
    log(QStringLiteral("Found %1 services").arg(services.size()));
    const platform::BleService* found = provisioningService(services);
    if (!found)
        fail(QStringLiteral("Required provisioning service not found"));
    const platform::BleService service = *found;
    co_await pause(timing_.afterDiscovery);
    if (!self)
        co_return;
    // The three core characteristics are checked before the pause and custom data after it; the
    // first missing one aborts with its own text.
    requireCharacteristic(service, provisioning::gatt::kControl, "Control characteristic (prov-ctrl) not found");
    requireCharacteristic(service, provisioning::gatt::kConfig, "Config characteristic (prov-config) not found");
    requireCharacteristic(service, provisioning::gatt::kProtocolVersion,
                          "Protocol version characteristic (proto-ver) not found");
    co_await pause(timing_.beforeCustomDataCheck);
    if (!self)
        co_return;
    requireCharacteristic(service, provisioning::gatt::kCustomData,
                          "Custom data characteristic for PIN verification not found");

    emit connectionStageChanged(ConnectionStage::initializingTransport);
    // The transport gets the full discovered service list and the transportOperationLimit from
    // timing_.
    auto transport = std::make_unique<provisioning::BleTransport>(*central_, services, timing_.transportOperationLimit);
    try {
        co_await transport->initialize();
        if (!self)
            co_return;
        transport->connect();
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        fail(QStringLiteral("Failed to establish transport connection: ") + errorText(error));
    }

    emit connectionStageChanged(ConnectionStage::establishingSession);
    try {
        // client_ is set before the session exists. The local shared_ptr keeps this client alive
        // across the awaits even if disconnect() resets client_ meanwhile.
        client_ =
            std::make_shared<provisioning::ProvClient>(std::move(transport), provisioning::Security0{}, timing_.client);
        const std::shared_ptr<provisioning::ProvClient> client = client_;
        const bool established = co_await client->establishSession();
        if (!self)
            co_return;
        if (!established)
            fail(QStringLiteral("Provisioning session could not be established"));
        log(QStringLiteral("Provisioning session established"));
        // sendUserId signals its own error and returns false rather than throwing; the false is
        // turned into a thrown failure here, so connectToDevice reports it as well.
        const bool sent = co_await sendUserId(userId);
        if (!self)
            co_return;
        if (!sent)
            fail(QStringLiteral("Failed to send user ID"));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        fail(QStringLiteral("Failed to create provisioner: ") + errorText(error));
    }
}

// Services are discovered again rather than reused from the connection. The UTF-8 bytes of userId
// are then written to the custom-data characteristic. Errors are logged, signalled and returned as
// false; a vanished object returns false without a signal.
QCoro::Task<bool> DeviceProvisioningService::sendUserId(QString userId)
{
    QPointer<DeviceProvisioningService> self(this);
    try {
        if (!connectedDevice_)
            fail(QStringLiteral("Device not connected"));
        const QString remoteId = connectedDevice_->remoteId;
        const QList<platform::BleService> services = co_await central_->discoverServices(remoteId);
        if (!self)
            co_return false;
        const platform::BleService* service = provisioningService(services);
        if (!service)
            fail(QStringLiteral("Required provisioning service not found"));
        const platform::BleCharacteristic* found = characteristicOf(*service, provisioning::gatt::kCustomData);
        if (!found)
            fail(QStringLiteral("Custom data characteristic not found"));
        const platform::BleCharacteristic characteristic = *found;
        co_await central_->write(characteristic, userId.toUtf8());
        if (!self)
            co_return false;
        log(QStringLiteral("User ID sent"));
        co_return true;
    } catch (const std::exception& error) {
        if (!self)
            co_return false;
        const QString text = errorText(error);
        log(QStringLiteral("Failed to send user ID: ") + text);
        emit errorOccurred(QStringLiteral("Failed to send user ID: ") + text);
    }
    co_return false;
}

QCoro::Task<QList<WifiNetwork>> DeviceProvisioningService::scanWifiNetworks()
{
    QPointer<DeviceProvisioningService> self(this);
    QList<WifiNetwork> networks;
    // Records whether this call set scanningWifi_, so a call refused as busy neither clears
    // another call's flag nor emits wifiScanFinished.
    bool scanning = false;
    try {
        if (!client_)
            fail(QStringLiteral("Device not connected"));
        // Refused while a scan or a hand-over runs, since the device serves one exchange at a
        // time.
        if (scanningWifi_ || configuringWifi_)
            fail(QStringLiteral("The device is busy with another request"));
        const std::shared_ptr<provisioning::ProvClient> client = client_;
        scanningWifi_ = scanning = true;
        // The client gives no networks rather than fail.
        const QList<provisioning::WifiAP> accessPoints = co_await client->startWifiScan();
        if (!self)
            co_return networks;
        for (const provisioning::WifiAP& accessPoint : accessPoints)
            networks.append(toNetwork(accessPoint));
        log(QStringLiteral("WiFi scan found %1 networks").arg(networks.size()));
    } catch (const std::exception& error) {
        if (!self)
            co_return networks;
        emit errorOccurred(QStringLiteral("Failed to scan WiFi networks: ") + errorText(error));
    }
    // Reached after success and after a caught failure alike, so a hand-over waiting in
    // configure() resumes; on failure the list returned is empty.
    if (scanning) {
        scanningWifi_ = false;
        emit wifiScanFinished();
    }
    co_return networks;
}

QCoro::Task<bool> DeviceProvisioningService::configureWifi(QString ssid, QString password)
{
    // Exceptions from configure, such as not connected or busy, reach the caller; only the join
    // result is reduced to a bool.
    const provisioning::WifiJoinOutcome outcome = co_await configure(std::move(ssid), std::move(password));
    co_return outcome.hasJoined();
}

QCoro::Task<provisioning::WifiJoinOutcome> DeviceProvisioningService::configure(QString ssid, QString password)
{
    QPointer<DeviceProvisioningService> self(this);
    if (!client_)
        fail(QStringLiteral("Device not connected"));
    // Busy checks throw before configuringWifi_ is set, so a refused call leaves the running
    // call's flag alone. A running scan is waited for rather than refused.
    if (configuringWifi_)
        fail(QStringLiteral("The device is busy with another request"));
    const std::shared_ptr<provisioning::ProvClient> client = client_;
    // From here on a second hand-over and a new scan are refused.
    configuringWifi_ = true;
    std::exception_ptr failure;
    provisioning::WifiJoinOutcome outcome;
    try {
        // A pull-to-refresh may still have the device scanning: its exchanges must end first.
        while (scanningWifi_) {
            log(QStringLiteral("Waiting for the WiFi scan to end before sending the credentials"));
            auto scanEnded = qCoro(this, &DeviceProvisioningService::wifiScanFinished);
            co_await std::move(scanEnded);
            // With the object gone, the flag needs no reset and a failed outcome is returned
            // instead of a throw.
            if (!self)
                co_return provisioning::WifiJoinOutcome::failed(QStringLiteral("Device not connected"));
        }
        // If disconnect() or a new connection replaced client_ during the wait, the credentials
        // are not sent to the old client.
        if (client_ != client)
            fail(QStringLiteral("Device not connected"));
        outcome = co_await client->joinWifi(ssid, password);
        if (!self)
            co_return outcome;
    } catch (const std::exception&) {
        if (!self)
            throw;
        failure = std::current_exception();
    }
    // Cleared on success and on failure before any rethrow, so later scans and hand-overs are
    // accepted again.
    configuringWifi_ = false;
    if (failure)
        std::rethrow_exception(failure);
    co_return outcome;
}

QCoro::Task<bool> DeviceProvisioningService::verifyAndConnect(QString ssid, QString password)
{
    const provisioning::WifiJoinOutcome outcome = co_await joinNetwork(std::move(ssid), std::move(password));
    co_return outcome.hasJoined();
}

QCoro::Task<provisioning::WifiJoinOutcome> DeviceProvisioningService::joinNetwork(QString ssid, QString password)
{
    QPointer<DeviceProvisioningService> self(this);
    provisioning::WifiJoinOutcome outcome;
    try {
        if (!client_)
            fail(QStringLiteral("Device not connected"));
        // Double quotes are stripped from the SSID sent to the device, so a name given with
        // surrounding quotes goes out without them; the log below still shows the SSID as given.
        QString unquoted = ssid;
        unquoted.remove(QLatin1Char('"'));
        outcome = co_await configure(unquoted, password);
        if (!self)
            co_return outcome;
        // A clean "not joined" is reported only as a stage, not as an error; the catch path below
        // sets the flag as well.
        lastJoinFailed_ = !outcome.hasJoined();
        if (outcome.hasJoined()) {
            log(QStringLiteral("WiFi credentials sent successfully. SSID: ") + ssid);
            emit connectionStageChanged(ConnectionStage::wifiConnected);
        } else {
            emit connectionStageChanged(ConnectionStage::wifiConnectionFailed);
        }
        co_return outcome;
    } catch (const std::exception& error) {
        if (!self)
            co_return provisioning::WifiJoinOutcome::failed(errorText(error));
        // An exception becomes a failed outcome whose reason carries the "Failed to connect: "
        // prefix, and that reason is the errorOccurred text.
        outcome = provisioning::WifiJoinOutcome::failed(QStringLiteral("Failed to connect: ") + errorText(error));
    }
    lastJoinFailed_ = true;
    emit errorOccurred(outcome.reason);
    co_return outcome;
}

QCoro::Task<> DeviceProvisioningService::disconnect()
{
    QPointer<DeviceProvisioningService> self(this);
    // connectedDevice_ is cleared before the await, so a second call during it does not disconnect
    // the same device again. client_ is dropped even when no device is known, while running
    // exchanges keep their own shared copy.
    if (connectedDevice_) {
        const QString remoteId = connectedDevice_->remoteId;
        connectedDevice_.reset();
        try {
            co_await central_->disconnectDevice(remoteId);
        } catch (const std::exception&) {
            // Already gone: nothing to undo.
        }
        if (!self)
            co_return;
    }
    client_.reset();
}

std::optional<QString> DeviceProvisioningService::getConnectedDeviceName() const
{
    if (!connectedDevice_)
        return std::nullopt;
    if (!connectedDevice_->platformName.isEmpty())
        return connectedDevice_->platformName;
    // Falls back to the part of remoteId before the first '-': "AB-CD-EF" gives "AB", and an id
    // without '-' is returned whole.
    return connectedDevice_->remoteId.section(QLatin1Char('-'), 0, 0);
}

} // namespace core

#include "moc_device_provisioning_service.cpp"
