/*
 * Wraps the host's Bluetooth LE plug-in: each operation packs its arguments into a CBOR map, sends
 * it over the method channel and turns the reply into Qt types or a thrown failure. Reads, writes
 * and notification changes go through callWithin, which adds a client-side time limit; the other
 * calls wait on callMethod for as long as the host takes. Scan results come over one event channel
 * per messenger, which ScanResultsFeed shares: it tracks which facades listen and forwards each
 * event to them as the scanResults signal. Subscribing and unsubscribing follow Qt's connectNotify
 * and disconnectNotify for that signal.
 */
#include "platform/ble_central.h"

#include "failure/failure.h"
#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

#include <QCborArray>
#include <QCborMap>
#include <QMetaMethod>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <map>
#include <memory>
#include <optional>

namespace platform {

namespace {

// Resumes the awaiting coroutine with the channel's reply or, when the limit passes first,
// with a time-out; a reply that comes after the time-out is dropped.
struct TimedReplyAwaiter {
    // Shared between the awaiter, the reply callback and the timer, so whichever of the two
    // callbacks fires second finds done set and does nothing.
    struct State {
        std::coroutine_handle<> handle;
        std::optional<engine::MethodResponse> response;
        bool done = false;
    };

    // Held by value, so the call does not depend on the facade's channel object staying alive
    // while it waits.
    engine::MethodChannel channel;
    QString method;
    QCborValue args;
    std::chrono::milliseconds limit;
    // Each awaiter gets its own state; the reply callback holds it strongly, the timer only
    // weakly.
    std::shared_ptr<State> state = std::make_shared<State>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        state->handle = handle;
        // A reply that arrives after the time-out still reaches this callback, finds done set and
        // is dropped; the strong reference keeps the state valid until then.
        channel.invokeMethod(method, args, [state = state](engine::MethodResponse reply) {
            if (state->done)
                return;
            state->done = true;
            state->response = std::move(reply);
            state->handle.resume();
        });
        // If the awaiter and the reply callback are already gone, the lock fails and the timer
        // does nothing; otherwise it resumes with no response, which callWithin reports as a
        // time-out.
        QTimer::singleShot(limit, [weak = std::weak_ptr<State>(state)] {
            const auto state = weak.lock();
            if (!state || state->done)
                return;
            state->done = true;
            state->handle.resume();
        });
    }
    // Empty only when the timer won the race.
    std::optional<engine::MethodResponse> await_resume() { return std::move(state->response); }
};

QCoro::Task<QCborValue> callWithin(const engine::MethodChannel& channel, QString method, QCborValue args,
                                   std::chrono::milliseconds limit)
{
    // Copied before method is moved into the awaiter, so the time-out text can still name the
    // operation.
    const QString name = method;
    // A named awaiter: g++ 12 mishandles temporaries that live across a suspension.
    TimedReplyAwaiter awaiter{channel, std::move(method), std::move(args), limit};
    std::optional<engine::MethodResponse> response = co_await awaiter;
    if (!response)
        throw core::TimeoutFailure(limit, "Bluetooth LE " + name.toStdString() + " timed out");
    // An error reply becomes a PlatformFailure with the host's code and message, the same as in
    // callMethod.
    if (!response->ok)
        throw core::PlatformFailure(response->code.toStdString(), response->message.toStdString());
    co_return response->result;
}

// Arguments are built here, outside the coroutines (g++ 12 rejects braced initialisers with
// string literals inside them).
QCborMap deviceArgs(const QString& remoteId) { return QCborMap{{QStringLiteral("remoteId"), remoteId}}; }

QCborMap characteristicArgs(const BleCharacteristic& characteristic)
{
    return QCborMap{{QStringLiteral("remoteId"), characteristic.remoteId},
                    {QStringLiteral("serviceUuid"), characteristic.serviceUuid},
                    {QStringLiteral("characteristicUuid"), characteristic.uuid}};
}

QCborMap scanArgs(std::chrono::milliseconds timeout)
{
    return QCborMap{{QStringLiteral("timeoutMs"), qint64(timeout.count())}};
}

QCborMap connectArgs(const QString& remoteId, std::chrono::milliseconds timeout)
{
    QCborMap args = deviceArgs(remoteId);
    args.insert(QStringLiteral("timeoutMs"), qint64(timeout.count()));
    return args;
}

QCborMap mtuArgs(const QString& remoteId, int mtu)
{
    QCborMap args = deviceArgs(remoteId);
    args.insert(QStringLiteral("mtu"), mtu);
    return args;
}

QCborMap writeArgs(const BleCharacteristic& characteristic, const QByteArray& value)
{
    QCborMap args = characteristicArgs(characteristic);
    args.insert(QStringLiteral("value"), value);
    return args;
}

QCborMap notifyArgs(const BleCharacteristic& characteristic, bool enable, bool forceIndications)
{
    QCborMap args = characteristicArgs(characteristic);
    args.insert(QStringLiteral("enable"), enable);
    args.insert(QStringLiteral("forceIndications"), forceIndications);
    return args;
}

// UUIDs are lower-cased, and each characteristic is stamped with its device and service so it can
// go straight to read, write or setNotifyValue: an entry with uuid "ABC" and characteristic "DEF"
// gives service "abc" holding {remoteId, "abc", "def"}.
QList<BleService> servicesFrom(const QString& remoteId, const QCborValue& value)
{
    QList<BleService> services;
    for (const QCborValue& item : value.toArray()) {
        const QCborMap map = item.toMap();
        BleService service{map.value(QStringLiteral("uuid")).toString().toLower(), {}};
        for (const QCborValue& characteristic : map.value(QStringLiteral("characteristics")).toArray())
            service.characteristics.append({remoteId, service.uuid, characteristic.toString().toLower()});
        services.append(service);
    }
    return services;
}

QList<BleScanResult> scanResultsFrom(const QCborValue& event)
{
    QList<BleScanResult> results;
    // A missing or non-array list gives no results.
    for (const QCborValue& item : event.toMap().value(QStringLiteral("scanResults")).toArray()) {
        const QCborMap map = item.toMap();
        BleScanResult result;
        result.device.remoteId = map.value(QStringLiteral("remoteId")).toString();
        result.device.platformName = map.value(QStringLiteral("platformName")).toString();
        for (const QCborValue& uuid : map.value(QStringLiteral("advertisedServiceUuids")).toArray())
            result.advertisedServiceUuids.append(uuid.toString());
        // A missing rssi reads as 0.
        result.rssi = static_cast<int>(map.value(QStringLiteral("rssi")).toInteger());
        // Entries without a remoteId are dropped.
        if (!result.device.remoteId.isEmpty())
            results.append(result);
    }
    return results;
}

} // namespace

// The engine keeps one handler per channel name and end, so all facades on one messenger share
// a single subscription to the scan results and each gets every event.
class ScanResultsFeed {
public:
    // Only the first facade on a messenger starts listening on the event channel; later ones just
    // join its list.
    static void subscribe(BleCentral* central)
    {
        auto& subscribers = feeds()[&central->messenger_];
        if (subscribers.isEmpty())
            listen(central->messenger_);
        subscribers.append(central);
    }

    // The last facade to leave removes the messenger's entry and cancels the stream, so the next
    // subscriber starts a fresh listen.
    static void unsubscribe(BleCentral* central)
    {
        auto found = feeds().find(&central->messenger_);
        if (found == feeds().end())
            return;
        found->second.removeAll(central);
        if (!found->second.isEmpty())
            return;
        feeds().erase(found);
        engine::EventChannel(central->messenger_, engine::channels::kBleCentralEvents).cancel();
    }

private:
    // Keyed by messenger address; each messenger has its own list of listening facades.
    static std::map<engine::BinaryMessenger*, QList<BleCentral*>>& feeds()
    {
        static std::map<engine::BinaryMessenger*, QList<BleCentral*>> all;
        return all;
    }

    static void listen(engine::BinaryMessenger& messenger)
    {
        engine::EventChannel(messenger, engine::channels::kBleCentralEvents)
            .listen({}, [messenger = &messenger](const engine::StreamEvent& event) {
                // Only data events carry scan results; other kinds are ignored.
                if (event.kind != engine::StreamEvent::Kind::Data)
                    return;
                const auto found = feeds().find(messenger);
                if (found == feeds().end())
                    return;
                const QList<BleScanResult> results = scanResultsFrom(event.value);
                // A receiver may unsubscribe, or destroy a facade, while we deliver.
                QList<QPointer<BleCentral>> receivers;
                for (BleCentral* central : found->second)
                    receivers.append(central);
                // A facade destroyed by an earlier receiver reads as null here and is skipped.
                for (const QPointer<BleCentral>& central : receivers) {
                    if (central)
                        emit central->scanResults(results);
                }
            });
    }
};

BleCentral::BleCentral(QObject* parent) : BleCentral(platform::messenger(), parent) {}

BleCentral::BleCentral(engine::BinaryMessenger& messenger, QObject* parent)
    : QObject(parent), messenger_(messenger), calls_(messenger, engine::channels::kBleCentral)
{
}

// A facade destroyed while still subscribed leaves the shared feed here, cancelling the stream if
// it was the last one.
BleCentral::~BleCentral()
{
    if (subscribed_)
        ScanResultsFeed::unsubscribe(this);
}

QCoro::Task<bool> BleCentral::isSupported() const
{
    co_return (co_await callMethod(calls_, QStringLiteral("isSupported"))).toBool();
}

// These calls have no client-side limit and wait until the host replies; the scan and connect
// time-outs are passed to the plug-in instead.
QCoro::Task<> BleCentral::startScan(std::chrono::milliseconds timeout) const
{
    co_await callMethod(calls_, QStringLiteral("startScan"), scanArgs(timeout));
}

QCoro::Task<> BleCentral::stopScan() const { co_await callMethod(calls_, QStringLiteral("stopScan")); }

QCoro::Task<> BleCentral::connectDevice(QString remoteId, std::chrono::milliseconds timeout) const
{
    co_await callMethod(calls_, QStringLiteral("connect"), connectArgs(remoteId, timeout));
}

QCoro::Task<> BleCentral::disconnectDevice(QString remoteId) const
{
    co_await callMethod(calls_, QStringLiteral("disconnect"), deviceArgs(remoteId));
}

QCoro::Task<QList<BleService>> BleCentral::discoverServices(QString remoteId) const
{
    // remoteId is passed on so every returned characteristic carries its device.
    const QCborValue reply = co_await callMethod(calls_, QStringLiteral("discoverServices"), deviceArgs(remoteId));
    co_return servicesFrom(remoteId, reply);
}

QCoro::Task<int> BleCentral::requestMtu(QString remoteId, int mtu) const
{
    // The reply integer is narrowed to int; a missing or non-integer reply reads as 0.
    co_return static_cast<int>(
        (co_await callMethod(calls_, QStringLiteral("requestMtu"), mtuArgs(remoteId, mtu))).toInteger());
}

QCoro::Task<QByteArray> BleCentral::read(BleCharacteristic characteristic, std::chrono::milliseconds limit) const
{
    // read, write and setNotifyValue go through callWithin, so a host that never answers ends in
    // TimeoutFailure after limit, 15 seconds by default.
    const QCborValue reply =
        co_await callWithin(calls_, QStringLiteral("readCharacteristic"), characteristicArgs(characteristic), limit);
    co_return reply.toByteArray();
}

QCoro::Task<> BleCentral::write(BleCharacteristic characteristic, QByteArray value,
                                std::chrono::milliseconds limit) const
{
    co_await callWithin(calls_, QStringLiteral("writeCharacteristic"), writeArgs(characteristic, value), limit);
}

QCoro::Task<> BleCentral::setNotifyValue(BleCharacteristic characteristic, bool enable, bool forceIndications,
                                         std::chrono::milliseconds limit) const
{
    co_await callWithin(calls_, QStringLiteral("setNotifyValue"), notifyArgs(characteristic, enable, forceIndications),
                        limit);
}

// Runs for each new connection to any signal; only the first connection to scanResults subscribes,
// and subscribed_ keeps later ones from adding this facade to the feed twice.
void BleCentral::connectNotify(const QMetaMethod& signal)
{
    if (subscribed_ || signal != QMetaMethod::fromSignal(&BleCentral::scanResults))
        return;
    subscribed_ = true;
    ScanResultsFeed::subscribe(this);
}

void BleCentral::disconnectNotify(const QMetaMethod& signal)
{
    // An invalid QMetaMethod comes when connections are removed without naming a signal, so that
    // case also leads to the check.
    if (!subscribed_ || (signal.isValid() && signal != QMetaMethod::fromSignal(&BleCentral::scanResults)))
        return;
    // Qt may call this with its connection lock held, so who still listens is asked on the
    // next turn of the event loop.
    QMetaObject::invokeMethod(this, &BleCentral::dropFeedWhenUnheard, Qt::QueuedConnection);
}

// Leaves the feed only if still subscribed and no connection to scanResults remains; a reconnect
// made before this runs keeps the subscription.
void BleCentral::dropFeedWhenUnheard()
{
    if (!subscribed_ || isSignalConnected(QMetaMethod::fromSignal(&BleCentral::scanResults)))
        return;
    subscribed_ = false;
    ScanResultsFeed::unsubscribe(this);
}

} // namespace platform

#include "moc_ble_central.cpp"
