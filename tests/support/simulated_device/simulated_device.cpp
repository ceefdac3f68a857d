/*
 * Answers a Bluetooth LE central's method calls and scan events on the host end of two channels,
 * as one simulated device plus any neighbours. The constructor installs the call handler and the
 * event stream handler, and the destructor clears both. handle() dispatches each call by method
 * name, keeps the connection flag, counters and logs that tests read back, and passes reads,
 * writes and notification set-up to handleGatt(). A scan lives in an owned QObject that parents
 * its timers, so ending or replacing the scan cancels every pending report. Replies go out at
 * once, or after a per-characteristic delay through answerLater().
 */
#include "simulated_device.h"

#include "engine/channel_names.h"

#include <QCborArray>
#include <QCborMap>
#include <QTimer>

#include <algorithm>

namespace testsupport {

namespace {

// A missing key yields an empty string, which never equals kRemoteId.
QString text(const QCborMap& args, const char* key) { return args.value(QLatin1String(key)).toString(); }

void failNotConnected(const engine::MethodResult& result)
{
    result.error(QStringLiteral("not-connected"), QStringLiteral("device is not connected"));
}

} // namespace

SimulatedDevice::SimulatedDevice(engine::BinaryMessenger& hostEnd) : messenger_(hostEnd)
{
    engine::MethodChannel(messenger_, engine::channels::kBleCentral)
        .setMethodCallHandler(
            [this](const engine::MethodCall& call, engine::MethodResult result) { handle(call, result); });
    // The sink is kept only while the central listens: reportHeard() sends nothing when it is
    // empty, and cancelling the stream clears it.
    engine::EventChannel(messenger_, engine::channels::kBleCentralEvents)
        .setStreamHandler({
            [this](const QCborValue&, engine::EventSink sink) -> std::optional<engine::MethodResponse> {
                sink_ = sink;
                return std::nullopt;
            },
            [this](const QCborValue&) { sink_.reset(); },
        });
}

// Clearing both handlers keeps the messenger from calling into a destroyed object.
SimulatedDevice::~SimulatedDevice()
{
    engine::MethodChannel(messenger_, engine::channels::kBleCentral).setMethodCallHandler({});
    engine::EventChannel(messenger_, engine::channels::kBleCentralEvents).setStreamHandler({});
}

// Returns the written values in call order, including writes that were refused or made while
// disconnected, because handleGatt() logs every operation before checking anything.
QList<QByteArray> SimulatedDevice::writesTo(const QString& characteristic) const
{
    QList<QByteArray> writes;
    for (const GattOperation& operation : operations) {
        if (operation.method == QLatin1String("writeCharacteristic") && operation.characteristic == characteristic)
            writes.append(operation.value);
    }
    return writes;
}

QStringList SimulatedDevice::methodsOn(const QString& characteristic) const
{
    QStringList methods;
    for (const GattOperation& operation : operations) {
        if (operation.characteristic == characteristic)
            methods.append(operation.method);
    }
    return methods;
}

void SimulatedDevice::handle(const engine::MethodCall& call, const engine::MethodResult& result)
{
    const QCborMap args = call.args.toMap();
    const QString& method = call.method;
    // With no adapter, isSupported answers false and startScan fails before any scan object
    // exists, so scanTimeouts stays unchanged.
    if (method == QLatin1String("isSupported")) {
        result.success(adapterPresent);
    } else if (method == QLatin1String("startScan")) {
        if (!adapterPresent) {
            result.error(QStringLiteral("unavailable"), QStringLiteral("Bluetooth LE is not available"));
            return;
        }
        // Success goes out before scanning starts, so any report sent synchronously for an
        // advertiser heard at zero delay follows the reply.
        result.success();
        startScan(std::chrono::milliseconds(args.value(QStringLiteral("timeoutMs")).toInteger()));
    } else if (method == QLatin1String("stopScan")) {
        ++scanStops;
        // Destroying the scan object cancels its end timer, its repeat timer and every delayed
        // hear().
        scan_.reset();
        result.success();
    } else if (method == QLatin1String("connect")) {
        // Logged before the identity check, so a failed attempt still counts.
        connectTimeouts.append(std::chrono::milliseconds(args.value(QStringLiteral("timeoutMs")).toInteger()));
        if (text(args, "remoteId") != kRemoteId) {
            result.error(QStringLiteral("connect-failed"), QStringLiteral("no such device"));
            return;
        }
        connected_ = true;
        result.success();
    } else if (method == QLatin1String("disconnect")) {
        ++disconnects;
        connected_ = false;
        result.success();
    } else if (method == QLatin1String("discoverServices") || method == QLatin1String("requestMtu")) {
        if (!connected_ || text(args, "remoteId") != kRemoteId) {
            failNotConnected(result);
            return;
        }
        if (method == QLatin1String("requestMtu")) {
            // The agreed size is the smaller of the requested size and maxMtu: asking for 512 with
            // maxMtu 247 gives 247, and asking for 185 gives 185.
            result.success(std::min<qint64>(args.value(QStringLiteral("mtu")).toInteger(), maxMtu));
            return;
        }
        QCborArray list;
        for (const auto& [uuid, characteristics] : services) {
            QCborMap service;
            service.insert(QStringLiteral("uuid"), uuid);
            service.insert(QStringLiteral("characteristics"), QCborArray::fromStringList(characteristics));
            list.append(service);
        }
        result.success(list);
    } else if (method == QLatin1String("readCharacteristic") || method == QLatin1String("writeCharacteristic") ||
               method == QLatin1String("setNotifyValue")) {
        handleGatt(call, result);
    } else {
        result.notImplemented();
    }
}

void SimulatedDevice::startScan(std::chrono::milliseconds timeout)
{
    scanTimeouts.append(timeout);
    // Assigning a new object destroys any previous scan, so a second start cancels the first
    // scan's timers instead of running both scans.
    scan_ = std::make_unique<QObject>();
    heard_.clear();
    QObject* scan = scan_.get();
    // The scan ends at its time-out; its object goes once this timer's call has returned.
    QTimer::singleShot(timeout, scan, [this] { scan_.release()->deleteLater(); });
    if (repeatReportsEvery) {
        auto* repeat = new QTimer(scan);
        QObject::connect(repeat, &QTimer::timeout, scan, [this] {
            if (!heard_.isEmpty())
                reportHeard();
        });
        repeat->start(*repeatReportsEvery);
    }
    // The simulated device always comes first, followed by the neighbours in their given order. An
    // advertiser whose heardAfter is zero is heard synchronously.
    QList<SimulatedAdvertiser> inRange{{kRemoteId, platformName, advertisedServices, advertisedRssi, heardAfter}};
    inRange.append(neighbours);
    for (const SimulatedAdvertiser& advertiser : inRange) {
        if (advertiser.heardAfter.count() == 0)
            hear(advertiser);
        else
            QTimer::singleShot(advertiser.heardAfter, scan, [this, advertiser] { hear(advertiser); });
    }
}

void SimulatedDevice::hear(const SimulatedAdvertiser& advertiser)
{
    heard_.append(advertiser);
    reportHeard();
}

void SimulatedDevice::reportHeard()
{
    if (!sink_)
        return;
    QCborArray results;
    // Every report carries all advertisers heard so far: once two have been heard, it sends both,
    // not only the new one.
    for (const SimulatedAdvertiser& advertiser : heard_) {
        QCborMap entry;
        entry.insert(QStringLiteral("remoteId"), advertiser.remoteId);
        entry.insert(QStringLiteral("platformName"), advertiser.platformName);
        entry.insert(QStringLiteral("advertisedServiceUuids"),
                     QCborArray::fromStringList(advertiser.advertisedServices));
        entry.insert(QStringLiteral("rssi"), advertiser.rssi);
        results.append(entry);
    }
    QCborMap event;
    event.insert(QStringLiteral("scanResults"), results);
    sink_->success(event);
}

void SimulatedDevice::handleGatt(const engine::MethodCall& call, const engine::MethodResult& result)
{
    const QCborMap args = call.args.toMap();
    const QString characteristic = text(args, "characteristicUuid");
    const QByteArray value = args.value(QStringLiteral("value")).toByteArray();
    // Recorded before the connection and layout checks, so methodsOn() and writesTo() also show
    // refused operations.
    operations.append({call.method, characteristic, value, args.value(QStringLiteral("forceIndications")).toBool()});

    if (!connected_ || text(args, "remoteId") != kRemoteId) {
        failNotConnected(result);
        return;
    }
    // Both UUIDs are matched without regard to letter case.
    if (!hasCharacteristic(text(args, "serviceUuid"), characteristic)) {
        result.error(QStringLiteral("not-found"), QStringLiteral("no such characteristic"));
        return;
    }
    const auto gattError = [result] {
        result.error(QStringLiteral("gatt-error"), QStringLiteral("GATT operation failed"));
    };

    if (call.method == QLatin1String("setNotifyValue")) {
        // The failure sets and replyDelay match the characteristic string exactly, unlike the
        // layout lookup above.
        if (failingNotifications.contains(characteristic))
            answerLater(characteristic, gattError);
        else
            answerLater(characteristic, [result] { result.success(); });
        return;
    }
    if (call.method == QLatin1String("readCharacteristic")) {
        if (failingReads.contains(characteristic)) {
            answerLater(characteristic, gattError);
            return;
        }
        // The value is captured now, so a delayed answer carries what was stored when the read
        // arrived.
        const QByteArray current = read(characteristic);
        answerLater(characteristic, [result, current] { result.success(current); });
        // Without a delay, the answer has already gone out before the link may drop; a delayed
        // answer still arrives after the drop.
        dropLinkIfAsked();
        return;
    }
    if (failingWrites.contains(characteristic)) {
        answerLater(characteristic, gattError);
        return;
    }
    // The write's result decides the answer, but the link check runs first, so connected() may
    // already be false when the answer is delivered.
    const bool taken = write(characteristic, value);
    dropLinkIfAsked();
    if (taken)
        answerLater(characteristic, [result] { result.success(); });
    else
        answerLater(characteristic, gattError);
}

void SimulatedDevice::dropLinkIfAsked()
{
    if (dropsLink()) {
        linkDropped();
        connected_ = false;
    }
}

void SimulatedDevice::answerLater(const QString& characteristic, std::function<void()> answer)
{
    // With no delay entry, the answer runs synchronously inside the handler. Otherwise a
    // single-shot timer with no context object carries it, so the answer still fires after a scan
    // or connection ends.
    const auto delay = replyDelay.find(characteristic);
    if (delay == replyDelay.end())
        answer();
    else
        QTimer::singleShot(*delay, std::move(answer));
}

bool SimulatedDevice::hasCharacteristic(const QString& service, const QString& characteristic) const
{
    // A central compares UUIDs as values, whatever their letter case.
    return std::any_of(services.begin(), services.end(), [&](const auto& entry) {
        return entry.first.compare(service, Qt::CaseInsensitive) == 0 &&
               entry.second.contains(characteristic, Qt::CaseInsensitive);
    });
}

} // namespace testsupport
