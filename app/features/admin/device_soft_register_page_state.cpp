/*
 * Drives the Bluetooth LE soft-registration page: once a device line is chosen and permissions
 * pass, it scans, adds matching devices to the model, and ends the scan when the window timer or
 * the settle timer fires. For a chosen row it connects, finds the provisioning service, writes a
 * zero byte to the identifier characteristic, reads the identifier back and sends it to the API.
 * Every coroutine holds a QPointer to the page and, after each await, checks that the page still
 * exists and is mounted before touching state. The flags scanning_, connecting_, registering_ and
 * scanCompleted_ together with error_ decide body(), and changed() follows each state change.
 */
#include "features/admin/device_soft_register_page_state.h"

#include "core/services/api_service.h"
#include "failure/failure.h"
#include "features/admin/device_identifier.h"
#include "features/app/debug_print.h"
#include "features/device_pairing/bluetooth_permissions.h"
#include "features/device_pairing/device_type_selection_page_state.h"
#include "features/device_pairing/pairing_pages.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "provisioning/gatt_ids.h"

#include <QPointer>

#include <algorithm>

namespace admin {

namespace {

const QUrl kSuccessDialog(QStringLiteral("qrc:/Draviks/Admin/SoftRegisterSuccessDialog.qml"));

QString text(const std::exception& error) { return QString::fromUtf8(error.what()); }

// Stopping a scan and letting a device go are asked for without waiting, and their failures
// do not matter; the central is held until the answer comes.
QCoro::Task<> stopScanQuietly(std::shared_ptr<platform::BleCentral> central)
{
    try {
        co_await central->stopScan();
    } catch (const std::exception&) {
    }
}

QCoro::Task<> disconnectQuietly(std::shared_ptr<platform::BleCentral> central, QString remoteId)
{
    try {
        co_await central->disconnectDevice(remoteId);
    } catch (const std::exception&) {
    }
}

std::optional<platform::BleCharacteristic> identifierCharacteristicIn(const platform::BleService& service)
{
    // Reported UUIDs are lowercased before comparison and the constant is not, so a match needs
    // the constant in lowercase.
    const QString wanted = QString::fromLatin1(provisioning::gatt::kDeviceIdentifier);
    const auto found = std::find_if(service.characteristics.cbegin(), service.characteristics.cend(),
                                    [&](const platform::BleCharacteristic& c) { return c.uuid.toLower() == wanted; });
    if (found == service.characteristics.cend())
        return std::nullopt;
    return *found;
}

// Once the page has closed, a registration goes no further and lets the device go.
bool closedLettingGo(const QPointer<DeviceSoftRegisterPageState>& page, std::shared_ptr<platform::BleCentral> central,
                     const QString& remoteId)
{
    // A live, mounted page returns false; otherwise the disconnect is started without being
    // awaited and the caller is told to stop.
    if (page && page->mounted())
        return false;
    disconnectQuietly(std::move(central), remoteId);
    return true;
}

material::Page successDialog(const QString& identifier)
{
    material::Page page;
    page.component = kSuccessDialog;
    page.properties.insert(QStringLiteral("identifier"), identifier);
    return page;
}

material::Page typePicker()
{
    material::Page page;
    page.component = pairing::pages::deviceTypeSelectionPage();
    return page;
}

} // namespace

// Both timers are single-shot: scanTimer_ ends the whole window once, and settleTimer_ is
// restarted for each batch that brings a new device.
DeviceSoftRegisterPageState::DeviceSoftRegisterPageState(QObject* parent)
    : ScreenState(parent), displayedDevices_(new FoundDevicesModel(this))
{
    scanTimer_.setSingleShot(true);
    settleTimer_.setSingleShot(true);
    // The settle time is what ends most scans; it must not fire early.
    settleTimer_.setTimerType(Qt::PreciseTimer);
    // The lambda drops the task _onScanWindowEnded returns, so the window's end runs without
    // anyone awaiting it.
    connect(&scanTimer_, &QTimer::timeout, this, [this] { _onScanWindowEnded(); });
    connect(&settleTimer_, &QTimer::timeout, this, &DeviceSoftRegisterPageState::_onSettled);
}

// Stops both timers and the scan subscription, so no timeout or scan result reaches a destroyed
// page.
DeviceSoftRegisterPageState::~DeviceSoftRegisterPageState() { cancelTimersAndSubscription(); }

// _connectAndRegister copies this pointer into a local before its first await.
void DeviceSoftRegisterPageState::initState() { api_ = &providers().read<core::ApiService>(); }

void DeviceSoftRegisterPageState::dispose()
{
    // The stop is not awaited; its task runs on after the page is disposed, keeping the central
    // alive through its own copy.
    _stopScan();
    // A registration under way stops at its next step; the device is let go now.
    if (registeringDeviceId_)
        disconnectQuietly(central_, *registeringDeviceId_);
}

void DeviceSoftRegisterPageState::cancelTimersAndSubscription()
{
    scanTimer_.stop();
    settleTimer_.stop();
    // Resetting the connection makes a second cancel, from dispose followed by the destructor,
    // disconnect nothing.
    QObject::disconnect(scanSubscription_);
    scanSubscription_ = {};
}

QString DeviceSoftRegisterPageState::_getDeviceTypeDisplayName() const
{
    // Empty before a line is chosen, so texts built from it read "Searching for  devices" until
    // then.
    return deviceType_ ? core::deviceTypeDisplayName(*deviceType_) : QString();
}

QString DeviceSoftRegisterPageState::title() const
{
    if (!deviceType_)
        return QStringLiteral("Register Device via BLE");
    return QStringLiteral("Register %1 Device").arg(_getDeviceTypeDisplayName());
}

QString DeviceSoftRegisterPageState::body() const
{
    // Earlier checks win: a failed registration sets error_ after a completed scan with devices
    // still listed, and body still gives "error", not "devices".
    if (!deviceType_)
        return QStringLiteral("choosing");
    if (connecting_ || registering_)
        return QStringLiteral("working");
    if (error_)
        return QStringLiteral("error");
    if (!scanCompleted_)
        return QStringLiteral("scanning");
    if (displayedDevices_->rowCount() > 0)
        return QStringLiteral("devices");
    return QStringLiteral("none");
}

QString DeviceSoftRegisterPageState::searchingText() const
{
    return QStringLiteral("Searching for %1 devices\u2026").arg(_getDeviceTypeDisplayName());
}

QString DeviceSoftRegisterPageState::foundHeading() const
{
    const int count = displayedDevices_->rowCount();
    // One device gives "Found 1 device"; zero or three give "devices".
    return QStringLiteral("Found %1 device%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

QString DeviceSoftRegisterPageState::noDevicesTitle() const
{
    return QStringLiteral("No %1 devices found").arg(_getDeviceTypeDisplayName());
}

QString DeviceSoftRegisterPageState::noDevicesText() const
{
    // status_ wins over the default text; after an empty window it holds the message set in
    // _onScanWindowEnded.
    return status_.value_or(QStringLiteral("No nearby %1 devices responded within 20 seconds. Make sure the device is "
                                           "powered on and in pairing mode, then try again.")
                                .arg(_getDeviceTypeDisplayName()));
}

QCoro::Task<> DeviceSoftRegisterPageState::_selectDeviceType()
{
    // Runs its work once: once a line is chosen, later calls return at once.
    if (!mounted() || deviceType_)
        co_return;
    QPointer<DeviceSoftRegisterPageState> self(this);
    QCoro::Task<QVariant> picker = navigator().push(typePicker());
    const QVariant chosen = co_await std::move(picker);
    // The page may have closed while the picker was open.
    if (!self || !mounted())
        co_return;
    const std::optional<core::DeviceType> type = pairing::chosenDeviceType(chosen);
    // Closing the picker without a line also closes this page.
    if (!type) {
        navigator().pop();
        co_return;
    }
    deviceType_ = type;
    emit changed();
    QCoro::Task<> check = _checkPermissions();
    co_await std::move(check);
}

// The desktop asks for no run-time Bluetooth permissions; the shared check answers for both
// the scan and the connect permission.
QCoro::Task<> DeviceSoftRegisterPageState::_checkPermissions()
{
    QPointer<DeviceSoftRegisterPageState> self(this);
    bool granted = false;
    try {
        // A permission query that throws counts as refused.
        granted = co_await pairing::bluetoothPermissionsGranted();
    } catch (const std::exception&) {
        granted = false;
    }
    if (!self || !mounted())
        co_return;
    if (granted) {
        // Not awaited; _startScan reports its own failures through error_.
        _startScan();
        co_return;
    }
    error_ = QStringLiteral("Please grant all required permissions to scan for devices");
    emit changed();
}

QCoro::Task<> DeviceSoftRegisterPageState::_startScan()
{
    // State is reset and changed() emitted before the first await, so the page shows "scanning"
    // with an empty list at once.
    if (!deviceType_ || !mounted())
        co_return;
    QPointer<DeviceSoftRegisterPageState> self(this);
    const std::shared_ptr<platform::BleCentral> central = central_;
    scanCompleted_ = false;
    error_.reset();
    scanning_ = true;
    // Uses the line's wire string, not its display name.
    status_ = QStringLiteral("Scanning for %1 devices...").arg(core::deviceTypeWireString(*deviceType_));
    foundDevices_.clear();
    displayedDevices_->setDevices({});
    seenDeviceIds_.clear();
    emit changed();
    try {
        QCoro::Task<bool> supportQuery = central->isSupported();
        const bool supported = co_await std::move(supportQuery);
        if (!self || !mounted())
            co_return;
        // Thrown into the catch below so every start failure ends in the same error state.
        if (!supported)
            throw core::MessageFailure("Bluetooth is not available");
        // forNewScan keeps scanning_ true and markCompleted false keeps scanCompleted_ false while
        // an earlier scan, its timers and its subscription are stopped.
        QCoro::Task<> earlierScan = _stopScan(false, true);
        co_await std::move(earlierScan);
        if (!self || !mounted())
            co_return;
        // Subscribing before startScan is awaited catches results that arrive while the scan is
        // still starting.
        scanSubscription_ = connect(central.get(), &platform::BleCentral::scanResults, this,
                                    &DeviceSoftRegisterPageState::_onScanResults);
        // The central's own limit is 25 seconds, longer than the default 20-second window, so with
        // default timing the window timer ends the scan first.
        QCoro::Task<> scan = central->startScan(kScanTimeout);
        co_await std::move(scan);
        if (!self || !mounted())
            co_return;
        // The window counts from the moment the scan has started, not from the call.
        scanTimer_.start(timing_.window);
    } catch (const std::exception& error) {
        if (!self || !mounted())
            co_return;
        scanning_ = false;
        error_ = QStringLiteral("Failed to start scan: ") + text(error);
        emit changed();
    }
}

QCoro::Task<> DeviceSoftRegisterPageState::_stopScan(bool markCompleted, bool forNewScan)
{
    QPointer<DeviceSoftRegisterPageState> self(this);
    // Timers and subscription go first so no timeout or result arrives while the stop is awaited.
    cancelTimersAndSubscription();
    QCoro::Task<> stop = stopScanQuietly(central_);
    co_await std::move(stop);
    if (!self)
        co_return;
    // A stop that precedes a new scan keeps scanning_ true, and an unmounted page keeps its value.
    if (mounted() && !forNewScan)
        scanning_ = false;
    if (markCompleted)
        scanCompleted_ = true;
    emit changed();
}

bool DeviceSoftRegisterPageState::_isNew(const platform::BleScanResult& result) const
{
    // A device already accepted is never added twice, however many results repeat it.
    if (seenDeviceIds_.contains(result.device.remoteId))
        return false;
    // A name match for the chosen line is enough; otherwise the provisioning service must be
    // advertised. Callers ensure deviceType_ is set.
    if (core::advertisedNameMatches(result.device.platformName, *deviceType_))
        return true;
    const QString service = QString::fromLatin1(provisioning::gatt::kProvisioningService);
    return std::any_of(result.advertisedServiceUuids.cbegin(), result.advertisedServiceUuids.cend(),
                       [&](const QString& uuid) { return uuid.toLower() == service; });
}

void DeviceSoftRegisterPageState::_onScanResults(const QList<platform::BleScanResult>& results)
{
    if (!mounted() || !deviceType_)
        return;
    bool broughtNew = false;
    for (const platform::BleScanResult& result : results) {
        if (!_isNew(result))
            continue;
        // Only accepted devices are marked seen, so one that failed to match in an earlier batch
        // can still match in a later one.
        seenDeviceIds_.insert(result.device.remoteId);
        foundDevices_.append(result.device);
        broughtNew = true;
    }
    // Repeated results of known devices neither restart the settle timer nor emit.
    if (!broughtNew)
        return;
    displayedDevices_->setDevices(foundDevices_);
    // With a 3-second settle, new devices at 2 s and 4 s end the scan at 7 s, unless the window
    // ends first.
    settleTimer_.start(timing_.settle);
    emit changed();
}

QCoro::Task<> DeviceSoftRegisterPageState::_onScanWindowEnded()
{
    if (!mounted())
        co_return;
    QPointer<DeviceSoftRegisterPageState> self(this);
    // Stopped so _onSettled cannot run after the window has already ended the scan.
    settleTimer_.stop();
    QCoro::Task<> stop = _stopScan(true);
    co_await std::move(stop);
    if (!self || !mounted())
        co_return;
    // The no-devices message is set only when the window closed with an empty list.
    if (displayedDevices_->rowCount() == 0) {
        status_ = QStringLiteral("No %1 devices found after 20 seconds.").arg(_getDeviceTypeDisplayName());
        emit changed();
    }
}

void DeviceSoftRegisterPageState::_onSettled()
{
    // Ignored once the scan has stopped or while nothing is listed.
    if (!mounted() || !scanning_ || displayedDevices_->rowCount() == 0)
        return;
    // Not awaited: the status changes at once, but scanCompleted_ becomes true only once the stop
    // finishes, so body stays "scanning" until then.
    _stopScan(true);
    status_ = QStringLiteral("Found %1 device(s). Scan stopped.").arg(displayedDevices_->rowCount());
    emit changed();
}

void DeviceSoftRegisterPageState::registerDevice(int row)
{
    const QList<platform::BleDevice>& shown = displayedDevices_->devices();
    // Rows outside the model's list are ignored.
    if (row < 0 || row >= shown.size())
        return;
    // The task is dropped; a second tap while one registration runs returns at the guard in
    // _connectAndRegister.
    _connectAndRegister(shown.at(row));
}

QCoro::Task<> DeviceSoftRegisterPageState::_writeEmptyToIdentifierCharacteristic(
    std::shared_ptr<platform::BleCentral> central, platform::BleCharacteristic characteristic)
{
    try {
        // A single zero byte; the error is logged and rethrown, so a failed write ends the
        // registration.
        QCoro::Task<> write = central->write(characteristic, QByteArray(1, '\0'));
        co_await std::move(write);
    } catch (const std::exception& error) {
        app::debugPrint(QStringLiteral("Failed to write empty identifier payload: ") + text(error));
        throw;
    }
}

QCoro::Task<std::optional<QString>> DeviceSoftRegisterPageState::_readDeviceIdentifier(
    std::shared_ptr<platform::BleCentral> central, platform::BleCharacteristic characteristic)
{
    QByteArray value;
    try {
        QCoro::Task<QByteArray> read = central->read(characteristic);
        value = co_await std::move(read);
    } catch (const std::exception& error) {
        app::debugPrint(QStringLiteral("Failed to read characteristic: ") + text(error));
        // A failed read gives none, which the caller reports as an unreadable identifier.
        co_return std::nullopt;
    }
    std::optional<QString> identifier = decodeDeviceIdentifier(value);
    // An empty value gives none without a log line; only a non-empty value that fails UTF-8
    // decoding is logged.
    if (!identifier && !value.isEmpty())
        app::debugPrint(QStringLiteral("Failed to read characteristic: the value is not UTF-8"));
    co_return identifier;
}

QCoro::Task<> DeviceSoftRegisterPageState::_connectAndRegister(platform::BleDevice device)
{
    // Only one connection or registration at a time, and only once a line is chosen.
    if (!deviceType_ || !mounted() || connecting_ || registering_)
        co_return;
    QPointer<DeviceSoftRegisterPageState> self(this);
    // Central, id, wire string and API pointer are copied before the first await, so later steps
    // never read them through the page.
    const std::shared_ptr<platform::BleCentral> central = central_;
    const QString remoteId = device.remoteId;
    const QString deviceTypeWord = core::deviceTypeWireString(*deviceType_);
    core::ApiService* api = api_;

    connecting_ = true;
    error_.reset();
    deviceIdentifier_.reset();
    status_ = QStringLiteral("Connecting to device...");
    emit changed();
    try {
        // Awaited with markCompleted true so the scan, its timers and its subscription are gone
        // before connecting.
        QCoro::Task<> stop = _stopScan(true);
        co_await std::move(stop);
        if (!self || !mounted())
            co_return;
        // Recorded before connecting so that dispose can disconnect a device still being
        // connected.
        registeringDeviceId_ = remoteId;
        QCoro::Task<> connection = central->connectDevice(remoteId, kConnectTimeout);
        co_await std::move(connection);
        // Checked after each await from here on; a closed page disconnects the device and stops
        // the registration.
        if (closedLettingGo(self, central, remoteId))
            co_return;

        QCoro::Task<QList<platform::BleService>> discovery = central->discoverServices(remoteId);
        const QList<platform::BleService> services = co_await std::move(discovery);
        if (closedLettingGo(self, central, remoteId))
            co_return;
        const QString serviceUuid = QString::fromLatin1(provisioning::gatt::kProvisioningService);
        const auto service = std::find_if(services.cbegin(), services.cend(), [&](const platform::BleService& s) {
            return s.uuid.toLower() == serviceUuid;
        });
        if (service == services.cend())
            throw core::MessageFailure("Provisioning service not found");
        const std::optional<platform::BleCharacteristic> characteristic = identifierCharacteristicIn(*service);
        if (!characteristic)
            throw core::MessageFailure("Identifier characteristic not found");

        QCoro::Task<> write = _writeEmptyToIdentifierCharacteristic(central, *characteristic);
        co_await std::move(write);
        if (closedLettingGo(self, central, remoteId))
            co_return;
        QCoro::Task<std::optional<QString>> read = _readDeviceIdentifier(central, *characteristic);
        const std::optional<QString> readIdentifier = co_await std::move(read);
        if (closedLettingGo(self, central, remoteId))
            co_return;
        // An identifier of blanks only is as unusable as none.
        const QString identifier = readIdentifier.value_or(QString()).trimmed();
        // A failed read and a read of only blanks both end here, since both trim to empty.
        if (identifier.isEmpty())
            throw core::MessageFailure("Unable to read device identifier characteristic");
        // Catches, for instance, a NUL kept from a value that began with a zero byte.
        if (hasControlCharacters(identifier))
            throw core::MessageFailure("Device identifier contains control characters");

        deviceIdentifier_ = identifier;
        // body stays "working"; only the working text moves from connecting to registering.
        connecting_ = false;
        registering_ = true;
        status_ = QStringLiteral("Registering device...");
        emit changed();
        QCoro::Task<bool> registration = api->softRegisterDevice(identifier, deviceTypeWord, shownDeviceName(device));
        co_await std::move(registration);
        if (closedLettingGo(self, central, remoteId))
            co_return;
        registering_ = false;
        // Cleared so that dispose no longer disconnects a device whose registration is done.
        registeringDeviceId_.reset();
        status_ = QStringLiteral("Device registered successfully!");
        emit changed();
        // The device has given all it has to give.
        disconnectQuietly(central, remoteId);
        // The dialog is shown without awaiting it.
        _showSuccess(identifier);
    } catch (const std::exception& error) {
        // A failure after the page closed only lets the device go, touching no page state.
        if (closedLettingGo(self, central, remoteId))
            co_return;
        connecting_ = false;
        registering_ = false;
        registeringDeviceId_.reset();
        error_ = text(error);
        status_.reset();
        emit changed();
        disconnectQuietly(central, remoteId);
    }
}

QCoro::Task<> DeviceSoftRegisterPageState::_showSuccess(QString identifier)
{
    QPointer<DeviceSoftRegisterPageState> self(this);
    QCoro::Task<QVariant> shown = messenger().showDialog(successDialog(identifier));
    const QVariant result = co_await std::move(shown);
    // The page closes with true only when the dialog answers true; any other answer leaves it
    // open.
    if (!self || !mounted() || result.toBool() != true)
        co_return;
    navigator().pop(true);
}

} // namespace admin

#include "moc_device_soft_register_page_state.cpp"
