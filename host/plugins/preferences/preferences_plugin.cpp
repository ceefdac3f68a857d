#include "preferences_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborMap>
#include <QDir>
#include <QStandardPaths>

namespace host {

namespace {

QString defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

void answer(const engine::MethodResult& result, const PreferencesFile& file, const std::optional<QString>& failure,
            const QCborValue& value = {})
{
    if (failure)
        result.error(QString::fromLatin1(file.damaged() ? engine::channels::errors::kPreferencesDamaged
                                                        : engine::channels::errors::kPreferencesUnavailable),
                     *failure);
    else
        result.success(value);
}

} // namespace

PreferencesPlugin::PreferencesPlugin(QString filePath) : file_(filePath.isEmpty() ? defaultPath() : std::move(filePath)) {}

void PreferencesPlugin::attach(engine::BinaryMessenger& messenger)
{
    engine::MethodChannel(messenger, engine::channels::kPreferences)
        .setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult result) {
            if (call.method == QLatin1String("startFresh")) {
                const PreferencesFile::FreshStart fresh = file_.startFresh();
                answer(result, file_, fresh.failure, fresh.keptAs);
                return;
            }
            const QCborMap args = call.args.toMap();
            const QCborValue key = args.value(QStringLiteral("key"));
            if (!key.isString()) {
                result.error(QStringLiteral("bad-arguments"), QStringLiteral("A preference needs a text key"));
                return;
            }
            if (call.method == QLatin1String("get")) {
                const auto failure = file_.load();
                answer(result, file_, failure, failure ? QCborValue() : file_.values().value(key.toString()));
            } else if (call.method == QLatin1String("set")) {
                answer(result, file_, file_.set(key.toString(), args.value(QStringLiteral("value"))));
            } else if (call.method == QLatin1String("remove")) {
                answer(result, file_, file_.remove(key.toString()));
            } else {
                result.notImplemented();
            }
        });
}

} // namespace host
