#include "simulated_device.h"

#include "device_wire.h"

#include "engine/channel_names.h"

#include <QCborArray>
#include <QCborMap>
#include <QTimer>

#include <algorithm>

namespace testsupport {

namespace {

using wire::bytesField;
using wire::varintField;

// Message types of the device's replies.
constexpr std::uint64_t kRespScanStart = 1;
constexpr std::uint64_t kRespScanStatus = 3;
constexpr std::uint64_t kRespScanResult = 5;
constexpr std::uint64_t kRespGetStatus = 1;
constexpr std::uint64_t kRespSetConfig = 3;
constexpr std::uint64_t kRespApplyConfig = 5;
constexpr std::uint64_t kStateConnecting = 1;
constexpr std::uint64_t kStateFailed = 3;
constexpr std::uint64_t kReasonAuthError = 0;
constexpr std::uint64_t kReasonNetworkNotFound = 1;
constexpr std::uint64_t kReasonUnnamed = 7;
constexpr std::uint64_t kAuthWpa2Psk = 3;

QString text(const QCborMap& args, const char* key) { return args.value(QLatin1String(key)).toString(); }

void failNotConnected(const engine::MethodResult& result)
{
    result.error(QStringLiteral("not-connected"), QStringLiteral("device is not connected"));
}

QByteArray statusField(int number, std::uint64_t status)
{
    return status == 0 ? QByteArray() : varintField(number, status);
}

} // namespace

SimulatedDevice::SimulatedDevice(engine::BinaryMessenger& hostEnd) : messenger_(hostEnd)
{
    engine::MethodChannel(messenger_, engine::channels::kBleCentral)
        .setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult result) { handle(call, result); });
    engine::EventChannel(messenger_, engine::channels::kBleCentralEvents)
        .setStreamHandler({
            [this](const QCborValue&, engine::EventSink sink) -> std::optional<engine::MethodResponse> {
                sink_ = sink;
                return std::nullopt;
            },
            [this](const QCborValue&) { sink_.reset(); },
        });
}

SimulatedDevice::~SimulatedDevice()
{
    engine::MethodChannel(messenger_, engine::channels::kBleCentral).setMethodCallHandler({});
    engine::EventChannel(messenger_, engine::channels::kBleCentralEvents).setStreamHandler({});
}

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
    if (method == QLatin1String("isSupported")) {
        result.success(adapterPresent);
    } else if (method == QLatin1String("startScan")) {
        if (!adapterPresent) {
            result.error(QStringLiteral("unavailable"), QStringLiteral("Bluetooth LE is not available"));
            return;
        }
        result.success();
        startScan(std::chrono::milliseconds(args.value(QStringLiteral("timeoutMs")).toInteger()));
    } else if (method == QLatin1String("stopScan")) {
        ++scanStops;
        scan_.reset();
        result.success();
    } else if (method == QLatin1String("connect")) {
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
    for (const SimulatedAdvertiser& advertiser : heard_) {
        QCborMap entry;
        entry.insert(QStringLiteral("remoteId"), advertiser.remoteId);
        entry.insert(QStringLiteral("platformName"), advertiser.platformName);
        entry.insert(QStringLiteral("advertisedServiceUuids"), QCborArray::fromStringList(advertiser.advertisedServices));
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
    operations.append({call.method, characteristic, value, args.value(QStringLiteral("forceIndications")).toBool()});

    if (!connected_ || text(args, "remoteId") != kRemoteId) {
        failNotConnected(result);
        return;
    }
    if (!hasCharacteristic(text(args, "serviceUuid"), characteristic)) {
        result.error(QStringLiteral("not-found"), QStringLiteral("no such characteristic"));
        return;
    }
    const auto gattError = [result] { result.error(QStringLiteral("gatt-error"), QStringLiteral("GATT operation failed")); };

    if (call.method == QLatin1String("setNotifyValue")) {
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
        const QByteArray current = values_.value(characteristic);
        answerLater(characteristic, [result, current] { result.success(current); });
        if (dropAfterNextRead_ && characteristic == uuids::kConfig) {
            dropAfterNextRead_ = false;
            connected_ = false;
        }
        return;
    }
    if (failingWrites.contains(characteristic)) {
        answerLater(characteristic, gattError);
        return;
    }
    const std::optional<QByteArray> own = reactToWrite(characteristic, value);
    if (!own) {
        answerLater(characteristic, gattError);
        return;
    }
    const std::optional<QByteArray> reply = replyOverride ? replyOverride(characteristic, value) : std::nullopt;
    values_.insert(characteristic, reply.value_or(*own));
    answerLater(characteristic, [result] { result.success(); });
}

void SimulatedDevice::answerLater(const QString& characteristic, std::function<void()> answer)
{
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

std::optional<QByteArray> SimulatedDevice::reactToWrite(const QString& characteristic, const QByteArray& request)
{
    if (characteristic == uuids::kSession) {
        // SessionData { sec0 { msg: S0_Session_Response, sr {} } }
        return answersSession ? bytesField(10, varintField(1, 1) + bytesField(21, {})) : QByteArray();
    }
    if (characteristic == uuids::kWifiScan)
        return scanReply(request);
    if (characteristic == uuids::kConfig)
        return configReply(request);
    if (characteristic == uuids::kCustomData)
        receivedUserId = request;
    if (characteristic == uuids::kIdentifier)
        return request == QByteArray(1, '\0') ? identifierValue : QByteArray();
    return QByteArray();
}

std::optional<QByteArray> SimulatedDevice::scanReply(const QByteArray& request)
{
    const auto fields = wire::fields(request);
    switch (fields.value(1).number) {
    case 0:
        statusPolls_ = 0;
        return varintField(1, kRespScanStart) + bytesField(11, {});
    case 2: {
        ++statusPolls_;
        QByteArray status;
        if (statusPolls_ > statusPollsBeforeFinished) {
            status = varintField(1, 1);
            const std::uint64_t count = reportedCount.value_or(std::uint64_t(networks.size()));
            if (count)
                status += varintField(2, count);
        }
        return varintField(1, kRespScanStatus) + bytesField(13, status);
    }
    case 4: {
        ++resultRequestCount_;
        const auto command = wire::fields(fields.value(14).bytes);
        const std::uint64_t start = command.value(1).number;
        const std::uint64_t count = command.value(2).number;
        resultRequests.append({start, count});
        if (failResultsRequest && resultRequestCount_ == *failResultsRequest)
            return std::nullopt;
        const qsizetype n = std::min<qsizetype>(qsizetype(count), entriesPerBatch.value_or(int(count)));
        QByteArray entries;
        for (const SimulatedNetwork& network : networks.mid(qsizetype(start), n))
            entries += bytesField(1, resultEntry(network));
        return varintField(1, kRespScanResult) + bytesField(15, entries);
    }
    default:
        return QByteArray();
    }
}

QByteArray SimulatedDevice::resultEntry(const SimulatedNetwork& network) const
{
    // RSSI travels as an int32 varint: a negative value takes ten bytes.
    return bytesField(1, network.ssid) + varintField(2, std::uint64_t(network.channel)) +
           varintField(3, std::uint64_t(std::int64_t(network.rssi))) + bytesField(4, network.bssid) +
           varintField(5, std::uint64_t(network.auth));
}

QByteArray SimulatedDevice::configReply(const QByteArray& request)
{
    const auto fields = wire::fields(request);
    switch (fields.value(1).number) {
    case 0:
        return statusReply();
    case 2: {
        const auto command = wire::fields(fields.value(12).bytes);
        receivedSsid = command.value(1).bytes;
        receivedPassphrase = command.value(2).bytes;
        statusQueries_ = 0;
        return varintField(1, kRespSetConfig) + bytesField(13, statusField(1, setConfigStatus));
    }
    case 4:
        if (linkDrop == LinkDrop::afterApplyReply)
            dropAfterNextRead_ = true;
        return varintField(1, kRespApplyConfig) + bytesField(15, statusField(1, applyConfigStatus));
    default:
        return {};
    }
}

// Replies as the firmware writes them: fields at their default value are left out.
QByteArray SimulatedDevice::statusReply()
{
    ++statusQueries_;
    if (linkDrop == LinkDrop::onStatusWrite)
        connected_ = false;
    QByteArray response;
    if (statusQueries_ <= connectingReplies) {
        response = varintField(2, kStateConnecting);
    } else if (outcome == JoinOutcome::joins) {
        const QByteArray bssid = networks.isEmpty() ? QByteArray::fromHex("a0b1c2d3e4f5") : networks.first().bssid;
        response = bytesField(11, bytesField(1, ipAddress) + varintField(2, kAuthWpa2Psk) + bytesField(3, receivedSsid) +
                                      bytesField(4, bssid) + varintField(5, std::uint64_t(joinedChannel)));
    } else if (outcome == JoinOutcome::wrongPassword) {
        // A reason is a member of a oneof: written even at its default value.
        response = varintField(2, kStateFailed) + varintField(10, kReasonAuthError);
    } else if (outcome == JoinOutcome::networkNotFound) {
        response = varintField(2, kStateFailed) + varintField(10, kReasonNetworkNotFound);
    } else {
        response = varintField(2, kStateFailed) + varintField(10, kReasonUnnamed);
    }
    return varintField(1, kRespGetStatus) + bytesField(11, response);
}

} // namespace testsupport
