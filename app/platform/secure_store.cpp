#include "platform/secure_store.h"

#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

#include <QCborMap>

namespace platform {

SecureStore::SecureStore() : SecureStore(platform::messenger()) {}

SecureStore::SecureStore(engine::BinaryMessenger& messenger) : channel_(messenger, engine::channels::kSecureStore) {}

QCoro::Task<std::optional<QString>> SecureStore::read(QString key) const
{
    const QCborValue value = co_await callMethod(channel_, QStringLiteral("read"), keyArgs(key));
    if (!value.isString())
        co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<> SecureStore::write(QString key, QString value) const
{
    co_await callMethod(channel_, QStringLiteral("write"), keyValueArgs(key, value));
}

QCoro::Task<> SecureStore::remove(QString key) const
{
    co_await callMethod(channel_, QStringLiteral("delete"), keyArgs(key));
}

} // namespace platform
