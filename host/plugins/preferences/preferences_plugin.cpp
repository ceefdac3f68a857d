/*
 * Exposes a PreferencesFile on a method channel. "startFresh" takes no arguments, and every other
 * method needs a text "key" in a map of arguments. Each result is turned by answer into a success
 * or into the damaged or unavailable error.
 */
#include "preferences_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborMap>
#include <QDir>
#include <QStandardPaths>

namespace host {

namespace {

// The file sits in the application's writable data folder under a fixed name.
QString defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

void answer(const engine::MethodResult& result, const PreferencesFile::Outcome& failure, const QCborValue& value = {})
{
    // The damaged flag picks the error code, so a caller can tell a file that must be repaired or
    // moved aside from one that merely cannot be written.
    if (failure)
        result.error(QString::fromLatin1(failure->damaged ? engine::channels::errors::kPreferencesDamaged
                                                          : engine::channels::errors::kPreferencesUnavailable),
                     failure->text);
    else
        result.success(value);
}

} // namespace

// An empty path selects the default location.
PreferencesPlugin::PreferencesPlugin(QString filePath) : file_(filePath.isEmpty() ? defaultPath() : std::move(filePath))
{
}

void PreferencesPlugin::attach(engine::BinaryMessenger& messenger)
{
    engine::MethodChannel(messenger, engine::channels::kPreferences)
        .setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult result) {
            if (call.method == QLatin1String("startFresh")) {
                const PreferencesFile::FreshStart fresh = file_.startFresh();
                // keptAs is empty when there was nothing to move aside.
                answer(result, fresh.failure, fresh.keptAs);
                return;
            }
            const QCborMap args = call.args.toMap();
            const QCborValue key = args.value(QStringLiteral("key"));
            // This is checked before the method name, so an unknown method without a key answers
            // bad-arguments rather than not implemented. Arguments that are not a map give no key
            // either.
            if (!key.isString()) {
                result.error(QStringLiteral("bad-arguments"), QStringLiteral("A preference needs a text key"));
                return;
            }
            if (call.method == QLatin1String("get")) {
                const QCborValue type = args.value(QStringLiteral("type"));
                const PreferencesFile::Read read =
                    file_.get(key.toString(), type.isString() ? std::optional(type.toString()) : std::nullopt);
                answer(result, read.failure, read.value);
            } else if (call.method == QLatin1String("set")) {
                // The value is passed on unchecked; set itself refuses types the file cannot
                // store.
                answer(result, file_.set(key.toString(), args.value(QStringLiteral("value"))));
            } else if (call.method == QLatin1String("remove")) {
                answer(result, file_.remove(key.toString()));
            } else if (call.method == QLatin1String("addToList") || call.method == QLatin1String("removeFromList")) {
                const QCborValue item = args.value(QStringLiteral("value"));
                if (!item.isString()) {
                    result.error(QStringLiteral("bad-arguments"), QStringLiteral("A list item must be text"));
                    return;
                }
                answer(result, call.method == QLatin1String("addToList")
                                   ? file_.addToList(key.toString(), item.toString())
                                   : file_.removeFromList(key.toString(), item.toString()));
            } else {
                result.notImplemented();
            }
        });
}

} // namespace host
