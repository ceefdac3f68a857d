/*
 * Serves the current link kinds on request and streams them when they change. Every trigger (the
 * poll timer, the kernel link watcher, and the backend's reachability and medium signals) goes
 * through reportIfChanged. It sends only when the list differs from the last one sent, so several
 * signals for one change give one event. The network information backend is loaded by the first
 * check or listen, not at construction.
 */
#include "connectivity_plugin.h"

#include "link_kinds.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QCborArray>
#include <QNetworkInformation>

namespace host {

ConnectivityPlugin::ConnectivityPlugin(std::chrono::milliseconds pollInterval)
{
    poll_.setInterval(pollInterval);
    connect(&poll_, &QTimer::timeout, this, &ConnectivityPlugin::reportIfChanged);
    connect(&links_, &LinkWatcher::changed, this, &ConnectivityPlugin::reportIfChanged);
}

void ConnectivityPlugin::followNetworkInformation()
{
    // Guarded so that a second check or listen does not connect the backend's signals a second
    // time.
    if (following_)
        return;
    following_ = true;
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    // When no backend loads, instance() is null and only the interfaces are followed, through the
    // link watcher or the poll.
    if (auto* information = QNetworkInformation::instance()) {
        connect(information, &QNetworkInformation::reachabilityChanged, this, &ConnectivityPlugin::reportIfChanged);
        connect(information, &QNetworkInformation::transportMediumChanged, this, &ConnectivityPlugin::reportIfChanged);
    }
}

void ConnectivityPlugin::attach(engine::BinaryMessenger& messenger)
{
    engine::MethodChannel(messenger, engine::channels::kConnectivity)
        .setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult result) {
            if (call.method == QLatin1String("check")) {
                followNetworkInformation();
                result.success(QCborArray::fromStringList(currentLinkKinds()));
            } else {
                result.notImplemented();
            }
        });

    engine::EventChannel(messenger, engine::channels::kConnectivityChanges)
        .setStreamHandler({
            [this](const QCborValue&, engine::EventSink sink) -> std::optional<engine::MethodResponse> {
                followNetworkInformation();
                sink_ = sink;
                // The list at listen time becomes the baseline: nothing is sent now, only a later
                // difference from it.
                last_ = currentLinkKinds();
                // The poll runs only where the routing socket could not be opened; cancelling the
                // stream stops it again.
                if (!links_.available())
                    poll_.start();
                return std::nullopt;
            },
            [this](const QCborValue&) {
                sink_.reset();
                poll_.stop();
            },
        });
}

void ConnectivityPlugin::reportIfChanged()
{
    if (!sink_)
        return;
    const QStringList kinds = currentLinkKinds();
    if (kinds == last_)
        return;
    last_ = kinds;
    sink_->success(QCborArray::fromStringList(kinds));
}

} // namespace host

#include "moc_connectivity_plugin.cpp"
