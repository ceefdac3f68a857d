#pragma once

#include "engine/binary_messenger.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace engine {

// The native side of one platform service.
class Plugin {
public:
    virtual ~Plugin() = default;
    virtual void attach(BinaryMessenger& messenger) = 0;
};

class PluginRegistrar {
public:
    explicit PluginRegistrar(BinaryMessenger& hostMessenger);

    void registerPlugin(const QString& name, std::unique_ptr<Plugin> plugin);
    // The names in the order in which they were registered.
    const QStringList& registrationOrder() const { return order_; }

private:
    BinaryMessenger& messenger_;
    QStringList order_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

} // namespace engine
