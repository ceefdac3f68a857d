#include "plugin_registration.h"

void registerGeneratedPlugins(engine::PluginRegistrar& registrar)
{
    (void)registrar;
}
