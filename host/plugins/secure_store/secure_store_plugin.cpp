#include "secure_store_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"
#include "call_queue.h"
#include "lib_secret.h"
#include "secret_reads.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <exception>
#include <optional>

namespace host {

namespace {

// Where every call waits for the Secret Service, one after another in the order they were
// made. Each answer of libsecret's asynchronous calls took a turn of the UI thread's loop,
// several per read, so that a busy screen held every request's token back.
QObject& secretServiceWorker()
{
    static QObject* const worker = [] {
        // Never ended: it serves the whole process.
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("secure store"));
        thread->start();
        auto* object = new QObject;
        object->moveToThread(thread);
        return object;
    }();
    return *worker;
}

// What a call came to: the value to answer with, or why the Secret Service could not be used.
struct Outcome {
    QCborValue value;
    std::optional<QString> failure;
};

Outcome failed(GError* error) { return {{}, messageOf(error)}; }

bool isRead(const StoreCall& call)
{
    return call.method == QLatin1String("read") || call.method == QLatin1String("readEach");
}

// The values of the keys, in their order, as one array.
Outcome readAll(const LibSecret& secret, const QList<QByteArray>& keys)
{
    const SecretReads reads = readSecrets(secret, keys);
    if (reads.failure)
        return {{}, reads.failure};
    return {reads.values, std::nullopt};
}

// One read's answer out of the values of all the keys read with it.
Outcome readOf(const StoreCall& call, const QList<QByteArray>& keys, const Outcome& read)
{
    if (read.failure)
        return read;
    const QCborArray values = read.value.toArray();
    QCborArray own;
    for (const QByteArray& key : call.keys)
        own.append(values.at(keys.indexOf(key)));
    return {call.method == QLatin1String("read") ? own.at(0) : QCborValue(own), std::nullopt};
}

Outcome change(const LibSecret& secret, const StoreCall& call)
{
    const QByteArray& key = call.keys.first();
    GError* error = nullptr;
    if (call.method == QLatin1String("write")) {
        const QByteArray label = "Draviks: " + key;
        secret.secret_password_store_sync(secureStoreSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                          call.value.constData(), nullptr, &error, "key", key.constData(), nullptr);
    } else {
        // Deleting a key that is not there is no failure.
        secret.secret_password_clear_sync(secureStoreSchema(), nullptr, &error, "key", key.constData(), nullptr);
    }
    return error ? failed(error) : Outcome{};
}

// Outcomes of the calls, one each, in their order. Reads next to one another are one read of
// all their keys, one round trip to the Secret Service: a screen's requests each read the
// token at once, and each round trip waits its turn on a busy machine. Every read still
// happens after its call was made.
QList<Outcome> carryOut(const std::vector<StoreCall>& calls)
{
    const LibSecret* secret = nullptr;
    try {
        secret = &libSecret();
    } catch (const std::exception& error) {
        return QList<Outcome>(qsizetype(calls.size()), Outcome{{}, QString::fromUtf8(error.what())});
    }
    QList<Outcome> outcomes;
    for (auto run = calls.cbegin(); run != calls.cend();) {
        if (!isRead(*run)) {
            outcomes.append(change(*secret, *run));
            ++run;
            continue;
        }
        const auto runEnd = std::find_if_not(run, calls.cend(), isRead);
        QList<QByteArray> keys;
        for (auto call = run; call != runEnd; ++call) {
            for (const QByteArray& key : call->keys) {
                if (!keys.contains(key))
                    keys.append(key);
            }
        }
        const Outcome read = readAll(*secret, keys);
        for (; run != runEnd; ++run)
            outcomes.append(readOf(*run, keys, read));
    }
    return outcomes;
}

// The call's keys as UTF-8: its "key", or every text of "keys" for readEach; none when a key
// is missing or not text.
std::optional<QList<QByteArray>> keysOf(const engine::MethodCall& call)
{
    const QCborMap args = call.args.toMap();
    QList<QByteArray> keys;
    if (call.method != QLatin1String("readEach")) {
        const QCborValue key = args.value(QStringLiteral("key"));
        if (!key.isString())
            return std::nullopt;
        keys.append(key.toString().toUtf8());
        return keys;
    }
    const QCborValue list = args.value(QStringLiteral("keys"));
    if (!list.isArray() || list.toArray().isEmpty())
        return std::nullopt;
    for (const QCborValue& key : list.toArray()) {
        if (!key.isString())
            return std::nullopt;
        keys.append(key.toString().toUtf8());
    }
    return keys;
}

void answer(const engine::MethodResult& result, const Outcome& outcome)
{
    if (outcome.failure) {
        result.error(QString::fromLatin1(engine::channels::errors::kSecureStoreUnavailable),
                     QStringLiteral("The Secret Service cannot be used: %1").arg(*outcome.failure));
        return;
    }
    result.success(outcome.value);
}

CallQueue& pendingCalls()
{
    static CallQueue calls;
    return calls;
}

// On the worker: carries out the calls queued; the answers go back to the UI thread in the
// calls' order.
void takePendingCalls()
{
    std::vector<StoreCall> calls = pendingCalls().takeAll();
    const QList<Outcome> outcomes = carryOut(calls);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [calls = std::move(calls), outcomes] {
            for (std::size_t at = 0; at < calls.size(); ++at)
                answer(calls[at].result, outcomes.at(qsizetype(at)));
        },
        Qt::QueuedConnection);
}

} // namespace

void SecureStorePlugin::attach(engine::BinaryMessenger& messenger)
{
    // Calls are taken on the worker itself, so that none first waits for a turn of a busy UI
    // thread's loop.
    engine::MethodChannel(messenger, engine::channels::kSecureStore)
        .setMethodCallHandlerOn(&secretServiceWorker(), [](const engine::MethodCall& call,
                                                           engine::MethodResult result) {
            std::optional<QList<QByteArray>> keys = keysOf(call);
            if (!keys) {
                result.error(QStringLiteral("bad-arguments"), QStringLiteral("A secure-store entry needs a text key"));
                return;
            }
            const QString method = call.method;
            if (method != QLatin1String("read") && method != QLatin1String("readEach") &&
                method != QLatin1String("write") && method != QLatin1String("delete")) {
                result.notImplemented();
                return;
            }
            const QCborMap args = call.args.toMap();
            const QCborValue value = args.value(QStringLiteral("value"));
            if (method == QLatin1String("write") && !value.isString()) {
                result.error(QStringLiteral("bad-arguments"), QStringLiteral("A secure-store value must be text"));
                return;
            }
            StoreCall storeCall{method, std::move(*keys), value.toString().toUtf8(), result};
            if (pendingCalls().add(std::move(storeCall)))
                QMetaObject::invokeMethod(&secretServiceWorker(), takePendingCalls, Qt::QueuedConnection);
        });
}

} // namespace host
