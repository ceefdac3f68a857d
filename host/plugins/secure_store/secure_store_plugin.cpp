#include "secure_store_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"
#include "lib_secret.h"
#include "secret_reads.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QThread>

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

Outcome carryOut(const QString& method, const QList<QByteArray>& keys, const QByteArray& value)
{
    const LibSecret* secret = nullptr;
    try {
        secret = &libSecret();
    } catch (const std::exception& error) {
        return {{}, QString::fromUtf8(error.what())};
    }
    if (method == QLatin1String("read") || method == QLatin1String("readEach")) {
        const SecretReads reads = readSecrets(*secret, keys);
        if (reads.failure)
            return {{}, reads.failure};
        return {method == QLatin1String("read") ? reads.values.at(0) : QCborValue(reads.values), std::nullopt};
    }
    const QByteArray& key = keys.first();
    GError* error = nullptr;
    if (method == QLatin1String("write")) {
        const QByteArray label = "Draviks: " + key;
        secret->secret_password_store_sync(secureStoreSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                           value.constData(), nullptr, &error, "key", key.constData(), nullptr);
    } else {
        // Deleting a key that is not there is no failure.
        secret->secret_password_clear_sync(secureStoreSchema(), nullptr, &error, "key", key.constData(), nullptr);
    }
    return error ? failed(error) : Outcome{};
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

} // namespace

void SecureStorePlugin::attach(engine::BinaryMessenger& messenger)
{
    engine::MethodChannel(messenger, engine::channels::kSecureStore)
        .setMethodCallHandler([](const engine::MethodCall& call, engine::MethodResult result) {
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
            QMetaObject::invokeMethod(
                &secretServiceWorker(),
                [result, method, keys = std::move(*keys), value = value.toString().toUtf8()] {
                    const Outcome outcome = carryOut(method, keys, value);
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [result, outcome] { answer(result, outcome); },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        });
}

} // namespace host
