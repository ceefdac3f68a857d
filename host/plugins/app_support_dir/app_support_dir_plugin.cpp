/*
 * Answers the single method "path" on the application-support channel with the writable
 * application-data location, creating that directory first. Any other method gets notImplemented.
 * An empty location or a failed mkpath gets a "no-directory" error.
 */
#include "app_support_dir_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QDir>
#include <QStandardPaths>

namespace host {

void AppSupportDirPlugin::attach(engine::BinaryMessenger& messenger)
{
    engine::MethodChannel(messenger, engine::channels::kAppSupportDir)
        .setMethodCallHandler([](const engine::MethodCall& call, engine::MethodResult result) {
            if (call.method != QLatin1String("path")) {
                result.notImplemented();
                return;
            }
            const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            // mkpath also returns true when the directory already exists, so repeated calls
            // succeed.
            if (path.isEmpty() || !QDir().mkpath(path)) {
                result.error(QStringLiteral("no-directory"),
                             QStringLiteral("The application-support directory cannot be created"));
                return;
            }
            result.success(path);
        });
}

} // namespace host
