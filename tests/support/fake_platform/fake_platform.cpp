/*
 * Fakes the host's preferences, secure-store and connectivity channels in memory so tests can run
 * App code without a real platform. FakePlatform builds one messenger pair, hands its host end to
 * each fake, and installs the app end as the platform messenger until it is destroyed. The
 * preferences and secure-store handlers first pass each call through admit, which logs it, answers
 * any injected failure and rejects a call with no text key. Tests seed or inspect each fake's map
 * directly through value and setValue, bypassing the channel and the log.
 */
#include "fake_platform.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"
#include "platform/platform_messenger.h"

#include <QCborArray>
#include <QCborMap>

namespace testsupport {

namespace {

// Records the call and answers the failure when one is set; true when the call may go on.
bool admit(const QString& store, const engine::MethodCall& call, CallLog& log,
           const std::optional<FakeFailure>& failure, const engine::MethodResult& result)
{
    // The log line is built before any check, so failed and rejected calls are recorded too.
    const QCborMap args = call.args.toMap();
    // A call on several keys ("readEach") names them all.
    const bool severalKeys = args.contains(QStringLiteral("keys"));
    QStringList keys;
    // For "readEach" with {"keys": ["a", "b"]} this loops over both keys and logs
    // "secure_store.readEach a,b". A single-key call wraps its one "key" in an array so both cases
    // share the loop. A missing key converts to an empty string.
    for (const QCborValue& key :
         severalKeys ? args.value(QStringLiteral("keys")).toArray() : QCborArray{args.value(QStringLiteral("key"))})
        keys.append(key.toString());
    log.append(store + QLatin1Char('.') + call.method + QLatin1Char(' ') + keys.join(QLatin1Char(',')));
    // An injected failure wins over everything after it, including unknown methods, which then
    // fail with the set code instead of answering notImplemented.
    if (failure) {
        result.error(failure->code, failure->message);
        return false;
    }
    // Only single-key calls are checked here. The keys of "readEach" are taken as text later
    // without a check.
    if (!severalKeys && !args.value(QStringLiteral("key")).isString()) {
        result.error(QStringLiteral("bad-arguments"), QStringLiteral("The call needs a text key"));
        return false;
    }
    return true;
}

// Returns the position of the first element equal to item, or -1 when none is.
qsizetype indexIn(const QCborArray& list, const QCborValue& item)
{
    for (qsizetype at = 0; at < list.size(); ++at) {
        if (list.at(at) == item)
            return at;
    }
    return -1;
}

} // namespace

FakePreferences::FakePreferences(engine::BinaryMessenger& host, CallLog& log)
{
    engine::MethodChannel(host, engine::channels::kPreferences)
        .setMethodCallHandler([this, &log](const engine::MethodCall& call, engine::MethodResult result) {
            if (!admit(QStringLiteral("preferences"), call, log, failure_, result))
                return;
            const QCborMap args = call.args.toMap();
            const QString key = args.value(QStringLiteral("key")).toString();
            if (call.method == QLatin1String("get")) {
                // A missing key answers CBOR null, not an error.
                result.success(values_.value(key, QCborValue(QCborValue::Null)));
            } else if (call.method == QLatin1String("set")) {
                values_.insert(key, args.value(QStringLiteral("value")));
                result.success();
            } else if (call.method == QLatin1String("remove")) {
                values_.remove(key);
                result.success();
            } else if (call.method == QLatin1String("addToList") || call.method == QLatin1String("removeFromList")) {
                // The list is kept duplicate-free. "addToList" appends only when the item is
                // absent, and "removeFromList" drops the one match. For a list ["a"], adding "a"
                // leaves ["a"] and removing "b" leaves ["a"]. A value that is not an array reads
                // as an empty list. The result is written back even when unchanged, so removing
                // from a missing key stores an empty array.
                QCborArray list = values_.value(key).toArray();
                const QCborValue item = args.value(QStringLiteral("value"));
                const qsizetype at = indexIn(list, item);
                if (call.method == QLatin1String("addToList") && at < 0)
                    list.append(item);
                else if (call.method == QLatin1String("removeFromList") && at >= 0)
                    list.removeAt(at);
                values_.insert(key, list);
                result.success();
            } else {
                result.notImplemented();
            }
        });
}

// Returns std::nullopt only for an absent key, so a test can tell a missing entry from one stored
// as null.
std::optional<QCborValue> FakePreferences::value(const QString& key) const
{
    if (!values_.contains(key))
        return std::nullopt;
    return values_.value(key);
}

FakeSecureStore::FakeSecureStore(engine::BinaryMessenger& host, CallLog& log)
{
    engine::MethodChannel(host, engine::channels::kSecureStore)
        .setMethodCallHandler([this, &log](const engine::MethodCall& call, engine::MethodResult result) {
            if (!admit(QStringLiteral("secure_store"), call, log, failure_, result))
                return;
            const QCborMap args = call.args.toMap();
            const QString key = args.value(QStringLiteral("key")).toString();
            // Null for a missing key, matching what "read" answers.
            const auto valueOf = [this](const QString& key) {
                return values_.contains(key) ? QCborValue(values_.value(key)) : QCborValue(QCborValue::Null);
            };
            if (call.method == QLatin1String("read")) {
                result.success(valueOf(key));
            } else if (call.method == QLatin1String("readEach")) {
                QCborArray values;
                // The answer keeps the order of the requested keys, one entry per key, with null
                // for each missing one.
                for (const QCborValue& each : args.value(QStringLiteral("keys")).toArray())
                    values.append(valueOf(each.toString()));
                result.success(values);
            } else if (call.method == QLatin1String("write")) {
                const QCborValue value = args.value(QStringLiteral("value"));
                // A non-text value is refused and nothing is stored.
                if (!value.isString()) {
                    result.error(QStringLiteral("bad-arguments"), QStringLiteral("A secure-store value must be text"));
                    return;
                }
                values_.insert(key, value.toString());
                result.success();
            } else if (call.method == QLatin1String("delete")) {
                // Deleting a missing key still succeeds.
                values_.remove(key);
                result.success();
            } else {
                result.notImplemented();
            }
        });
}

std::optional<QString> FakeSecureStore::value(const QString& key) const
{
    if (!values_.contains(key))
        return std::nullopt;
    return values_.value(key);
}

FakeConnectivity::FakeConnectivity(engine::BinaryMessenger& host)
{
    engine::MethodChannel(host, engine::channels::kConnectivity)
        .setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult result) {
            // Connectivity calls skip admit, so they are never logged and never take an injected
            // failure.
            if (call.method != QLatin1String("check")) {
                result.notImplemented();
                return;
            }
            ++checks_;
            result.success(QCborArray::fromStringList(kinds_));
        });
    engine::EventChannel(host, engine::channels::kConnectivityChanges)
        .setStreamHandler({
            [this](const QCborValue&, engine::EventSink sink) -> std::optional<engine::MethodResponse> {
                // Only the latest listener is kept. Cancelling clears it, which turns off the
                // pushes from setKinds.
                sink_ = sink;
                return std::nullopt;
            },
            [this](const QCborValue&) { sink_.reset(); },
        });
}

void FakeConnectivity::setKinds(const QStringList& wireNames)
{
    kinds_ = wireNames;
    // With no listener the new kinds are only stored and are answered on the next "check".
    if (sink_)
        sink_->success(QCborArray::fromStringList(kinds_));
}

// pair_ is declared before the fakes, so it is built first and their constructors can attach to
// its host end.
FakePlatform::FakePlatform()
    : pair_(std::make_unique<engine::MessengerPair>()), preferences(pair_->host(), calls),
      secureStore(pair_->host(), calls), connectivity(pair_->host())
{
    platform::setMessenger(&pair_->app());
}

// Clears the installed messenger so nothing keeps pointing at the pair this object owns.
FakePlatform::~FakePlatform() { platform::setMessenger(nullptr); }

} // namespace testsupport
