/*
 * Keeps each registered plugin alive for the registrar's lifetime, attaches it to the host
 * messenger at registration, and records names in registration order.
 */
#include "engine/plugin_registrar.h"

namespace engine {

PluginRegistrar::PluginRegistrar(BinaryMessenger& hostMessenger) : messenger_(hostMessenger) {}

void PluginRegistrar::registerPlugin(const QString& name, std::unique_ptr<Plugin> plugin)
{
    plugin->attach(messenger_);
    order_.append(name);
    plugins_.push_back(std::move(plugin));
}

} // namespace engine
