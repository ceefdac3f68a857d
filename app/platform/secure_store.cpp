/*
 * Talks to the operating system's secret store through the secure-store channel, with one method
 * call per operation. Reads turn any answer that is not a string into an empty optional, so a
 * missing key and an unexpected answer look the same.
 */
#include "platform/secure_store.h"

#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

#include <QCborArray>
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

namespace {
// Built outside the coroutine: g++ 12 rejects braced initialisers with literals inside one.
QCborMap keysArgs(const QStringList& keys)
{
    return QCborMap{{QStringLiteral("keys"), QCborArray::fromStringList(keys)}};
}
} // namespace

QCoro::Task<QList<std::optional<QString>>> SecureStore::readEach(QStringList keys) const
{
    const QCborValue answer = co_await callMethod(channel_, QStringLiteral("readEach"), keysArgs(keys));
    // A non-array answer becomes an empty array, and at() past the end gives an undefined value,
    // so missing entries read as absent.
    const QCborArray values = answer.toArray();
    QList<std::optional<QString>> found;
    // The loop runs over the keys, not over the answer, so the result has one entry per key: three
    // keys and a two-item answer give nullopt as the third entry.
    for (qsizetype at = 0; at < keys.size(); ++at) {
        const QCborValue value = values.at(at);
        found.append(value.isString() ? std::optional<QString>(value.toString()) : std::nullopt);
    }
    co_return found;
}

QCoro::Task<> SecureStore::write(QString key, QString value) const
{
    co_await callMethod(channel_, QStringLiteral("write"), keyValueArgs(key, value));
}

QCoro::Task<> SecureStore::remove(QString key) const
{
    // The channel calls this method "delete".
    co_await callMethod(channel_, QStringLiteral("delete"), keyArgs(key));
}

} // namespace platform
