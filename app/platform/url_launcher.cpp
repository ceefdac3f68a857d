/*
 * Asks the system, over the URL-launcher channel, whether a URL can be opened, and opens it; each
 * call sends the URL fully encoded and reads back a boolean.
 */
#include "platform/url_launcher.h"

#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

#include <QCborMap>

namespace platform {

namespace {
QCborMap urlArgs(const QUrl& url) { return QCborMap{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}}; }
} // namespace

UrlLauncher::UrlLauncher() : UrlLauncher(platform::messenger()) {}

UrlLauncher::UrlLauncher(engine::BinaryMessenger& messenger) : channel_(messenger, engine::channels::kUrlLauncher) {}

QCoro::Task<bool> UrlLauncher::canLaunch(QUrl url) const
{
    const QCborValue answer = co_await callMethod(channel_, QStringLiteral("canLaunch"), urlArgs(url));
    // Any answer that is not a boolean reads as false.
    co_return answer.toBool();
}

QCoro::Task<bool> UrlLauncher::launch(QUrl url) const
{
    const QCborValue answer = co_await callMethod(channel_, QStringLiteral("launch"), urlArgs(url));
    co_return answer.toBool();
}

} // namespace platform
