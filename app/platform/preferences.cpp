/*
 * Reads and writes the persistent key-value store by sending one method call per operation over
 * the preferences channel. Each read sends the expected type name along with the key, then checks
 * the answer itself: null or undefined becomes an empty optional, and any other wrong shape raises
 * core::TypeFailure. Writes, removals and list edits send the key and value and return nothing.
 * isSettingsFileDamaged tells a damaged-file failure apart from every other failure by its
 * platform error code.
 */
#include "platform/preferences.h"

#include "failure/failure.h"
#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

#include <QCborArray>
#include <QCborMap>

namespace platform {

namespace {

// Always throws, so callers need nothing after it; the message names the key and the type it was
// read as.
[[noreturn]] void wrongType(const QString& key, const char* wanted)
{
    throw core::TypeFailure(QStringLiteral("The preference \"%1\" is not of type %2").arg(key, wanted).toStdString());
}

// The plug-in checks the stored value against the type it is read as: a value of another
// type means a file of the wrong shape, which it reports as damaged.
QCborMap typedKeyArgs(const QString& key, const char* type)
{
    QCborMap args = keyArgs(key);
    args.insert(QStringLiteral("type"), QString::fromLatin1(type));
    return args;
}

} // namespace

// Uses the messenger given to setMessenger; this throws std::logic_error when none has been set
// yet.
Preferences::Preferences() : Preferences(platform::messenger()) {}

Preferences::Preferences(engine::BinaryMessenger& messenger) : channel_(messenger, engine::channels::kPreferences) {}

QCoro::Task<std::optional<QString>> Preferences::getString(QString key) const
{
    const QCborValue value = co_await callMethod(channel_, QStringLiteral("get"), typedKeyArgs(key, "String"));
    // A missing key answers null or undefined, and both read as absent rather than as a type
    // error.
    if (value.isNull() || value.isUndefined())
        co_return std::nullopt;
    if (!value.isString())
        wrongType(key, "String");
    co_return value.toString();
}

QCoro::Task<std::optional<QStringList>> Preferences::getStringList(QString key) const
{
    const QCborValue value = co_await callMethod(channel_, QStringLiteral("get"), typedKeyArgs(key, "List<String>"));
    if (value.isNull() || value.isUndefined())
        co_return std::nullopt;
    if (!value.isArray())
        wrongType(key, "List<String>");
    QStringList list;
    // Every item must be a string: one non-string item rejects the whole list instead of being
    // skipped.
    for (const QCborValue& item : value.toArray()) {
        if (!item.isString())
            wrongType(key, "List<String>");
        list.append(item.toString());
    }
    co_return list;
}

QCoro::Task<std::optional<qint64>> Preferences::getInt(QString key) const
{
    const QCborValue value = co_await callMethod(channel_, QStringLiteral("get"), typedKeyArgs(key, "int"));
    if (value.isNull() || value.isUndefined())
        co_return std::nullopt;
    // Only a CBOR integer passes, so a stored floating value such as 3.0 raises a type failure.
    if (!value.isInteger())
        wrongType(key, "int");
    co_return value.toInteger();
}

QCoro::Task<std::optional<bool>> Preferences::getBool(QString key) const
{
    const QCborValue value = co_await callMethod(channel_, QStringLiteral("get"), typedKeyArgs(key, "bool"));
    if (value.isNull() || value.isUndefined())
        co_return std::nullopt;
    if (!value.isBool())
        wrongType(key, "bool");
    co_return value.toBool();
}

QCoro::Task<> Preferences::setString(QString key, QString value) const
{
    co_await callMethod(channel_, QStringLiteral("set"), keyValueArgs(key, value));
}

QCoro::Task<> Preferences::setStringList(QString key, QStringList value) const
{
    // The list travels as a CBOR array of strings, which is the shape getStringList checks for.
    co_await callMethod(channel_, QStringLiteral("set"), keyValueArgs(key, QCborArray::fromStringList(value)));
}

QCoro::Task<> Preferences::setInt(QString key, qint64 value) const
{
    co_await callMethod(channel_, QStringLiteral("set"), keyValueArgs(key, value));
}

QCoro::Task<> Preferences::setBool(QString key, bool value) const
{
    co_await callMethod(channel_, QStringLiteral("set"), keyValueArgs(key, value));
}

QCoro::Task<> Preferences::remove(QString key) const
{
    co_await callMethod(channel_, QStringLiteral("remove"), keyArgs(key));
}

QCoro::Task<> Preferences::addToStringList(QString key, QString item) const
{
    // The plug-in edits the stored list itself, so there is no read-modify-write on this side.
    co_await callMethod(channel_, QStringLiteral("addToList"), keyValueArgs(key, item));
}

QCoro::Task<> Preferences::removeFromStringList(QString key, QString item) const
{
    co_await callMethod(channel_, QStringLiteral("removeFromList"), keyValueArgs(key, item));
}

QCoro::Task<QString> Preferences::startFresh() const
{
    const QCborValue keptAs = co_await callMethod(channel_, QStringLiteral("startFresh"));
    // Any answer that is not a string, such as null, becomes an empty string.
    co_return keptAs.toString();
}

bool isSettingsFileDamaged(const std::exception_ptr& failure)
{
    // A null exception pointer means there was no failure, so the file is not damaged.
    if (!failure)
        return false;
    try {
        // Rethrowing is the way to inspect the stored exception's type; the catch clauses below
        // choose the answer.
        std::rethrow_exception(failure);
    } catch (const core::PlatformFailure& platformFailure) {
        return platformFailure.code() == engine::channels::errors::kPreferencesDamaged;
    } catch (...) {
        // Any failure that is not a core::PlatformFailure counts as not damaged.
        return false;
    }
}

} // namespace platform
