#include "secure_store_plugin.h"

#include "engine/channel_names.h"
#include "engine/library_function.h"
#include "engine/method_channel.h"

#include <QCborMap>

#include <exception>

// libsecret's headers use "signals" as a name, which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

namespace host {

namespace {

// libsecret's functions that this plug-in calls. The library, with GIO beneath it, is loaded
// on the first call: loading it at start-up held up the first frame by several milliseconds.
struct LibSecret {
    QLibrary library{QStringLiteral("secret-1"), 0};
    DRAVIKS_LIBRARY_FUNCTION(secret_password_lookup);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_lookup_finish);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_free);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_store);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_store_finish);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_clear);
    DRAVIKS_LIBRARY_FUNCTION(secret_password_clear_finish);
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

// One pending libsecret call: the result to answer once GLib calls back.
struct Pending {
    engine::MethodResult result;
    QByteArray key;
};

void unavailable(const engine::MethodResult& result, const char* reason)
{
    result.error(QString::fromLatin1(engine::channels::errors::kSecureStoreUnavailable),
                 QStringLiteral("The Secret Service cannot be used: %1").arg(QString::fromUtf8(reason)));
}

void fail(const engine::MethodResult& result, GError* error)
{
    unavailable(result, error ? error->message : "unknown error");
    if (error)
        g_error_free(error);
}

void readDone(GObject*, GAsyncResult* asyncResult, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    gchar* secret = libSecret().secret_password_lookup_finish(asyncResult, &error);
    if (error) {
        fail(pending->result, error);
        return;
    }
    if (!secret) {
        pending->result.success(QCborValue(QCborValue::Null));
        return;
    }
    const QString value = QString::fromUtf8(secret);
    libSecret().secret_password_free(secret);
    pending->result.success(value);
}

void writeDone(GObject*, GAsyncResult* asyncResult, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    if (!libSecret().secret_password_store_finish(asyncResult, &error)) {
        fail(pending->result, error);
        return;
    }
    pending->result.success();
}

void deleteDone(GObject*, GAsyncResult* asyncResult, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    libSecret().secret_password_clear_finish(asyncResult, &error);
    // Deleting a key that is not there is no failure.
    if (error) {
        fail(pending->result, error);
        return;
    }
    pending->result.success();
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
            const LibSecret* secret = nullptr;
            try {
                secret = &libSecret();
            } catch (const std::exception& error) {
                unavailable(result, error.what());
                return;
            }
            auto* pending = new Pending{result, key.toString().toUtf8()};
            if (call.method == QLatin1String("read")) {
                secret->secret_password_lookup(schema(), nullptr, readDone, pending, "key", pending->key.constData(),
                                               nullptr);
            } else if (call.method == QLatin1String("write")) {
                const QCborValue value = args.value(QStringLiteral("value"));
                if (!value.isString()) {
                    delete pending;
                    result.error(QStringLiteral("bad-arguments"), QStringLiteral("A secure-store value must be text"));
                    return;
                }
                const QByteArray label = "Draviks: " + pending->key;
                const QByteArray password = value.toString().toUtf8();
                secret->secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                              password.constData(), nullptr, writeDone, pending, "key",
                                              pending->key.constData(), nullptr);
            } else if (call.method == QLatin1String("delete")) {
                secret->secret_password_clear(schema(), nullptr, deleteDone, pending, "key", pending->key.constData(),
                                              nullptr);
            } else {
                delete pending;
                result.notImplemented();
            }
        });
}

} // namespace host
