/*
 * Serves the Bluetooth LE central channel. A method channel dispatches calls by name, and an event
 * channel's listen and cancel handlers set and clear the sink that scan results are pushed
 * through. Scanning uses one discovery agent, created on first use. Each discovered or updated LE
 * device is stored both in the current scan's list and in a table kept across scans, and the whole
 * current list is sent on every change. Connecting takes a device from that table, or builds one
 * from an address, and hands it to a GattLink kept per remote id. GATT calls go to the link for
 * that id and are refused when there is none.
 */
#include "ble_central_plugin.h"

#include "gatt_link.h"

#include "engine/channel_names.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QCborArray>
#include <QCborMap>

#include <algorithm>
#include <climits>

namespace host {

namespace {

QString remoteIdOf(const QBluetoothDeviceInfo& device)
{
    // A device without an address is keyed by its UUID without braces. Both the scan list and the
    // connection table use this same id.
    return device.address().isNull() ? device.deviceUuid().toString(QUuid::WithoutBraces) : device.address().toString();
}

// This only checks that some local adapter is listed.
bool adapterPresent() { return !QBluetoothLocalDevice::allDevices().isEmpty(); }

void refuseUnavailable(const engine::MethodResult& result)
{
    result.error(QStringLiteral("unavailable"), QStringLiteral("Bluetooth LE is not available"));
}

void refuseNotConnected(const engine::MethodResult& result)
{
    result.error(QStringLiteral("not-connected"), QStringLiteral("device is not connected"));
}

// A UUID argument; nullopt (and an error reply) when it is missing or malformed.
std::optional<QBluetoothUuid> uuidArg(const QCborMap& args, const char* key, const engine::MethodResult& result)
{
    // A missing key gives an empty string and so a null UUID. Missing and malformed values
    // therefore both get "bad-args".
    const QBluetoothUuid uuid(args.value(QLatin1String(key)).toString());
    if (uuid.isNull()) {
        result.error(QStringLiteral("bad-args"), QStringLiteral("%1 is not a UUID").arg(QLatin1String(key)));
        return std::nullopt;
    }
    return uuid;
}

QCborMap scanResult(const QBluetoothDeviceInfo& device)
{
    QCborArray services;
    for (const QBluetoothUuid& uuid : device.serviceUuids())
        services.append(uuid.toString(QUuid::WithoutBraces));
    QCborMap result;
    result.insert(QStringLiteral("remoteId"), remoteIdOf(device));
    result.insert(QStringLiteral("platformName"), device.name());
    result.insert(QStringLiteral("advertisedServiceUuids"), services);
    result.insert(QStringLiteral("rssi"), device.rssi());
    return result;
}

} // namespace

BleCentralPlugin::BleCentralPlugin() = default;

BleCentralPlugin::~BleCentralPlugin() = default;

void BleCentralPlugin::attach(engine::BinaryMessenger& messenger)
{
    // Both handlers capture this, so the channel calls reach this plugin object directly.
    engine::MethodChannel(messenger, engine::channels::kBleCentral)
        .setMethodCallHandler(
            [this](const engine::MethodCall& call, engine::MethodResult result) { handle(call, result); });
    engine::EventChannel(messenger, engine::channels::kBleCentralEvents)
        .setStreamHandler({
            [this](const QCborValue&, engine::EventSink sink) -> std::optional<engine::MethodResponse> {
                // Listening stores the sink, and cancelling clears it. With no sink,
                // reportScanResults sends nothing, but devices are still recorded.
                sink_ = sink;
                return std::nullopt;
            },
            [this](const QCborValue&) { sink_.reset(); },
        });
}

void BleCentralPlugin::handle(const engine::MethodCall& call, const engine::MethodResult& result)
{
    const QCborMap args = call.args.toMap();
    const QString& method = call.method;
    // The remote id is read once for every method. When it is absent it is an empty string, which
    // matches no link, so device methods answer "not-connected".
    const QString remoteId = args.value(QStringLiteral("remoteId")).toString();

    if (method == QLatin1String("isSupported")) {
        result.success(adapterPresent());
    } else if (method == QLatin1String("startScan")) {
        // A missing timeoutMs is read as 0. Qt treats a low-energy discovery timeout of 0 as
        // scanning until stop is called.
        startScan(args.value(QStringLiteral("timeoutMs")).toInteger(), result);
    } else if (method == QLatin1String("stopScan")) {
        stopScan();
        result.success();
    } else if (method == QLatin1String("connect")) {
        connectDevice(remoteId, args.value(QStringLiteral("timeoutMs")).toInteger(), result);
    } else if (method == QLatin1String("disconnect")) {
        disconnectDevice(remoteId);
        result.success();
    } else if (method == QLatin1String("discoverServices") || method == QLatin1String("requestMtu")) {
        GattLink* device = link(remoteId);
        if (!device)
            refuseNotConnected(result);
        else if (method == QLatin1String("discoverServices"))
            device->discoverServices(result);
        else
            device->requestMtu(int(args.value(QStringLiteral("mtu")).toInteger()), result);
    } else if (method == QLatin1String("readCharacteristic") || method == QLatin1String("writeCharacteristic") ||
               method == QLatin1String("setNotifyValue")) {
        GattLink* device = link(remoteId);
        if (!device) {
            refuseNotConnected(result);
            return;
        }
        const auto service = uuidArg(args, "serviceUuid", result);
        // The characteristic is parsed only when the service UUID was valid. Whichever parse fails
        // has already sent "bad-args", so the call returns without a second reply.
        const auto characteristic = service ? uuidArg(args, "characteristicUuid", result) : std::nullopt;
        if (!characteristic)
            return;
        if (method == QLatin1String("readCharacteristic"))
            device->read(*service, *characteristic, result);
        else if (method == QLatin1String("writeCharacteristic"))
            device->write(*service, *characteristic, args.value(QStringLiteral("value")).toByteArray(), result);
        else
            device->setNotify(*service, *characteristic, args.value(QStringLiteral("enable")).toBool(),
                              args.value(QStringLiteral("forceIndications")).toBool(), result);
    } else {
        result.notImplemented();
    }
}

void BleCentralPlugin::startScan(qint64 timeoutMs, const engine::MethodResult& result)
{
    if (!adapterPresent()) {
        refuseUnavailable(result);
        return;
    }
    if (!agent_) {
        // The agent is a child of the plugin and is created only once, so its signals are
        // connected only once.
        agent_ = new QBluetoothDeviceDiscoveryAgent(this);
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &BleCentralPlugin::remember);
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                [this](const QBluetoothDeviceInfo& device, QBluetoothDeviceInfo::Fields) { remember(device); });
    }
    // Any running scan is stopped first. seen_ is then cleared so the results list only this scan,
    // while known_ is kept for connecting to devices seen earlier.
    stopScan();
    seen_.clear();
    // The clamp turns a negative timeout into 0, meaning no timeout, and caps large values. For
    // example, -5 becomes 0 and 2^40 becomes INT_MAX.
    agent_->setLowEnergyDiscoveryTimeout(static_cast<int>(std::clamp<qint64>(timeoutMs, 0, INT_MAX)));
    agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // The error is checked right after start, so only failures that start reports at once become a
    // "scan-failed" reply.
    if (agent_->error() != QBluetoothDeviceDiscoveryAgent::NoError) {
        result.error(QStringLiteral("scan-failed"), agent_->errorString());
        return;
    }
    result.success();
}

void BleCentralPlugin::stopScan()
{
    if (agent_ && agent_->isActive())
        agent_->stop();
}

void BleCentralPlugin::remember(const QBluetoothDeviceInfo& device)
{
    // Devices without the LE core configuration are ignored, so classic-only devices never reach
    // the list or the table.
    if (!(device.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const QString id = remoteIdOf(device);
    known_.insert(id, device);
    // This is a linear search by id. An update replaces the entry in place, so the list keeps
    // first-seen order.
    const auto same = std::find_if(seen_.begin(), seen_.end(), [&](const auto& d) { return remoteIdOf(d) == id; });
    if (same == seen_.end())
        seen_.append(device);
    else
        *same = device;
    // Every change sends the whole current list, not just the changed device.
    reportScanResults();
}

void BleCentralPlugin::reportScanResults() const
{
    if (!sink_)
        return;
    QCborArray results;
    for (const QBluetoothDeviceInfo& device : seen_)
        results.append(scanResult(device));
    QCborMap event;
    event.insert(QStringLiteral("scanResults"), results);
    sink_->success(event);
}

void BleCentralPlugin::connectDevice(const QString& remoteId, qint64 timeoutMs, const engine::MethodResult& result)
{
    if (!adapterPresent()) {
        refuseUnavailable(result);
        return;
    }
    // An id that is not in known_ yields a default QBluetoothDeviceInfo, which is invalid, so the
    // code falls back to reading the id as an address.
    QBluetoothDeviceInfo device = known_.value(remoteId);
    if (!device.isValid()) {
        // An id that does not parse as a Bluetooth address, such as one keyed by UUID, gives a
        // null address and a "connect-failed" reply.
        const QBluetoothAddress address(remoteId);
        if (address.isNull()) {
            result.error(QStringLiteral("connect-failed"), QStringLiteral("unknown device %1").arg(remoteId));
            return;
        }
        device = QBluetoothDeviceInfo(address, QString(), 0);
        // The device built here is marked LE so that it can be used as a low-energy peripheral.
        device.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    }
    // An existing link for the same id is closed first, which answers its pending calls with
    // "not-connected".
    disconnectDevice(remoteId);
    auto* gatt = new GattLink(device, this);
    links_.insert(remoteId, gatt);
    // The removal is guarded by comparing the stored link with this one, so a closing old link
    // never removes a newer link registered under the same id.
    connect(gatt, &GattLink::closed, this, [this, remoteId, gatt] {
        if (links_.value(remoteId) == gatt)
            links_.remove(remoteId);
        gatt->deleteLater();
    });
    // A negative timeout becomes 0. The link itself sends the reply, on connection, failure or
    // timeout.
    gatt->connectTo(std::chrono::milliseconds(std::max<qint64>(timeoutMs, 0)), result);
}

void BleCentralPlugin::disconnectDevice(const QString& remoteId)
{
    if (GattLink* gatt = link(remoteId))
        gatt->disconnectFrom();
}

// The QPointer becomes null once a link is deleted, and a missing id also gives null. Either way,
// callers see "no link".
GattLink* BleCentralPlugin::link(const QString& remoteId) const { return links_.value(remoteId).data(); }

} // namespace host

#include "moc_ble_central_plugin.cpp"
