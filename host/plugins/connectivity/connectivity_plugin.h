#pragma once

#include "engine/event_channel.h"
#include "engine/plugin_registrar.h"
#include "link_watcher.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace host {

// Network connectivity: "check" answers the current link kinds; the changes channel streams
// the new list whenever it changes, looked at on every change of the machine's links and
// routes, and every poll interval where the kernel does not report them.
class ConnectivityPlugin final : public QObject, public engine::Plugin {
    Q_OBJECT
public:
    // pollInterval: how often the interfaces are looked at when no backend reports changes.
    explicit ConnectivityPlugin(std::chrono::milliseconds pollInterval = std::chrono::seconds(5));
    void attach(engine::BinaryMessenger& messenger) override;

private:
    // Loads the network information backend on first use, not while the program starts: it
    // brings in plug-ins and GIO modules that the first frame does not need.
    void followNetworkInformation();
    void reportIfChanged();

    std::optional<engine::EventSink> sink_;
    QStringList last_;
    QTimer poll_;
    LinkWatcher links_;
    bool following_ = false;
};

} // namespace host
