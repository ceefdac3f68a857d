/*
 * Handles the URL launcher's channel. Each call's "url" argument is parsed strictly and must carry
 * a scheme. "canLaunch" then asks xdg-mime for the scheme's default handler in a child process and
 * answers later, from that process's signals. "launch" opens the URL through the desktop's default
 * handler and answers at once with whether that worked.
 */
#include "url_launcher_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborMap>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace host {

namespace {

// Asks the desktop's MIME database for the scheme's handler. The scheme goes to xdg-mime as a
// plain argument (no shell), and only after it was checked to be a scheme.
void hasHandler(const QString& scheme, const engine::MethodResult& result)
{
    // The caller lowercases the scheme first, so the pattern needs only lowercase: "mailto"
    // passes, while "my app" or "1x" answer false without running anything.
    static const QRegularExpression schemePattern(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (!schemePattern.match(scheme).hasMatch()) {
        result.success(false);
        return;
    }
    // The process deletes itself once it has answered, from whichever of the two handlers answers.
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, process,
                     [process, result](int exitCode, QProcess::ExitStatus status) {
                         // A handler exists only when xdg-mime exits normally with code 0 and
                         // prints a desktop file name that is not blank.
                         const bool found = status == QProcess::NormalExit && exitCode == 0 &&
                                            !process->readAllStandardOutput().trimmed().isEmpty();
                         result.success(found);
                         process->deleteLater();
                     });
    // Only a failure to start answers here, because finished is not emitted for a process that
    // never started.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, result](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        result.success(false);
        process->deleteLater();
    });
    process->start(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
}

} // namespace

void UrlLauncherPlugin::attach(engine::BinaryMessenger& messenger)
{
    engine::MethodChannel(messenger, engine::channels::kUrlLauncher)
        .setMethodCallHandler([](const engine::MethodCall& call, engine::MethodResult result) {
            // A missing or non-text "url" becomes an empty string, which has no scheme and so gets
            // bad-url.
            const QUrl url(call.args.toMap().value(QStringLiteral("url")).toString(), QUrl::StrictMode);
            if (!url.isValid() || url.scheme().isEmpty()) {
                result.error(QStringLiteral("bad-url"), QStringLiteral("Not a URL"));
                return;
            }
            if (call.method == QLatin1String("canLaunch"))
                hasHandler(url.scheme().toLower(), result);
            else if (call.method == QLatin1String("launch"))
                result.success(QDesktopServices::openUrl(url));
            else
                result.notImplemented();
        });
}

} // namespace host
