#include "secure_store_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborMap>

// libsecret's headers use "signals" as a name, which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

namespace host {

namespace {

const SecretSchema* schema()
{
    static const SecretSchema value = {
        "cloud.dravik.Draviks.SecureStore",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &value;
}

// One pending libsecret call: the result to answer once GLib calls back.
struct Pending {
    engine::MethodResult result;
    QByteArray key;
};

void fail(const engine::MethodResult& result, GError* error)
{
    result.error(QString::fromLatin1(engine::channels::errors::kSecureStoreUnavailable),
                 QStringLiteral("The Secret Service cannot be used: %1")
                     .arg(QString::fromUtf8(error ? error->message : "unknown error")));
    if (error)
        g_error_free(error);
}

void readDone(GObject*, GAsyncResult* asyncResult, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_finish(asyncResult, &error);
    if (error) {
        fail(pending->result, error);
        return;
    }
    if (!secret) {
        pending->result.success(QCborValue(QCborValue::Null));
        return;
    }
    const QString value = QString::fromUtf8(secret);
    secret_password_free(secret);
    pending->result.success(value);
}

void writeDone(GObject*, GAsyncResult* asyncResult, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    if (!secret_password_store_finish(asyncResult, &error)) {
        fail(pending->result, error);
        return;
    }
    pending->result.success();
}

void deleteDone(GObject*, GAsyncResult* asyncResult, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    secret_password_clear_finish(asyncResult, &error);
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
            auto* pending = new Pending{result, key.toString().toUtf8()};
            if (call.method == QLatin1String("read")) {
                secret_password_lookup(schema(), nullptr, readDone, pending, "key", pending->key.constData(), nullptr);
            } else if (call.method == QLatin1String("write")) {
                const QCborValue value = args.value(QStringLiteral("value"));
                if (!value.isString()) {
                    delete pending;
                    result.error(QStringLiteral("bad-arguments"), QStringLiteral("A secure-store value must be text"));
                    return;
                }
                const QByteArray label = "Draviks: " + pending->key;
                const QByteArray secret = value.toString().toUtf8();
                secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                                      nullptr, writeDone, pending, "key", pending->key.constData(), nullptr);
            } else if (call.method == QLatin1String("delete")) {
                secret_password_clear(schema(), nullptr, deleteDone, pending, "key", pending->key.constData(), nullptr);
            } else {
                delete pending;
                result.notImplemented();
            }
        });
}

} // namespace host
