#pragma once

#include "engine/plugin_registrar.h"

// Registers the host's plug-ins in their fixed order.
void registerPlugins(engine::PluginRegistrar& registrar);
