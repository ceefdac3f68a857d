/*
 * Answers the URL-launcher channel from the object's public fields and records each call as
 * "method url". A test sets openable and launchSucceeds before acting and reads calls and opened
 * afterwards; a launch succeeds only for an openable URL while launchSucceeds is true. reset
 * restores the defaults between tests.
 */
#include "fake_url_launcher.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborMap>

namespace testsupport {

FakeUrlLauncher::FakeUrlLauncher(engine::BinaryMessenger& host)
{
    engine::MethodChannel(host, engine::channels::kUrlLauncher)
        .setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult result) {
            const QString url = call.args.toMap().value(QStringLiteral("url")).toString();
            calls.append(call.method + QLatin1Char(' ') + url);
            if (call.method == QLatin1String("canLaunch")) {
                result.success(openable.contains(url));
            } else if (call.method == QLatin1String("launch")) {
                const bool launched = openable.contains(url) && launchSucceeds;
                if (launched)
                    opened.append(url);
                result.success(launched);
            } else {
                // Any other method is answered as not implemented.
                result.notImplemented();
            }
        });
}

void FakeUrlLauncher::reset()
{
    openable.clear();
    launchSucceeds = true;
    calls.clear();
    opened.clear();
}

} // namespace testsupport
