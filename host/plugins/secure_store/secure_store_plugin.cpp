#include "secure_store_plugin.h"

#include "engine/channel_names.h"
#include "engine/library_function.h"
#include "engine/method_channel.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <optional>

// libsecret's headers use "signals" as a name, which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

namespace host {

namespace {

// libsecret's functions that this plug-in calls. The library, with GIO beneath it, is loaded
// on the first call: loading it at start-up held up the first frame by several milliseconds.
struct LibSecret {
    QLibrary library{QStringLiteral("secret-1"), 0};
    DRAVIKS_LIBRARY_FUNCTION(secret_password_lookup_sync);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_free);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_store_sync);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_clear_sync);
};

// Throws std::runtime_error when libsecret cannot be loaded; the next call tries again.
const LibSecret& libSecret()
{
    static const LibSecret functions;
    return functions;
}

const SecretSchema* schema()
{
    static const SecretSchema value = {
        "cloud.dravik.Draviks.SecureStore",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &value;
}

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

Outcome failed(GError* error)
{
    Outcome outcome{{}, QString::fromUtf8(error ? error->message : "unknown error")};
    if (error)
        g_error_free(error);
    return outcome;
}

Outcome carryOut(const QString& method, const QByteArray& key, const QByteArray& value)
{
    const LibSecret* secret = nullptr;
    try {
        secret = &libSecret();
    } catch (const std::exception& error) {
        return {{}, QString::fromUtf8(error.what())};
    }
    GError* error = nullptr;
    if (method == QLatin1String("read")) {
        gchar* found = secret->secret_password_lookup_sync(schema(), nullptr, &error, "key", key.constData(), nullptr);
        if (error)
            return failed(error);
        if (!found)
            return {QCborValue(QCborValue::Null), std::nullopt};
        const QString text = QString::fromUtf8(found);
        secret->secret_password_free(found);
        return {text, std::nullopt};
    }
    if (method == QLatin1String("write")) {
        const QByteArray label = "Draviks: " + key;
        secret->secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), value.constData(),
                                           nullptr, &error, "key", key.constData(), nullptr);
    } else {
        // Deleting a key that is not there is no failure.
        secret->secret_password_clear_sync(schema(), nullptr, &error, "key", key.constData(), nullptr);
    }
    return error ? failed(error) : Outcome{};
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
            const QCborMap args = call.args.toMap();
            const QCborValue key = args.value(QStringLiteral("key"));
            if (!key.isString()) {
                result.error(QStringLiteral("bad-arguments"), QStringLiteral("A secure-store entry needs a text key"));
                return;
            }
            const QString method = call.method;
            if (method != QLatin1String("read") && method != QLatin1String("write") &&
                method != QLatin1String("delete")) {
                result.notImplemented();
                return;
            }
            const QCborValue value = args.value(QStringLiteral("value"));
            if (method == QLatin1String("write") && !value.isString()) {
                result.error(QStringLiteral("bad-arguments"), QStringLiteral("A secure-store value must be text"));
                return;
            }
            QMetaObject::invokeMethod(
                &secretServiceWorker(),
                [result, method, key = key.toString().toUtf8(), value = value.toString().toUtf8()] {
                    const Outcome outcome = carryOut(method, key, value);
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [result, outcome] { answer(result, outcome); },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        });
}

} // namespace host
