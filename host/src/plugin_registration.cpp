/*
 * Registers each host plug-in with the engine's registrar under a short string name. Each one is a
 * newly made instance, and the std::unique_ptr hands its ownership to the registrar. The calls run
 * one after another in the order written, so any order the registrar keeps is this one.
 */
#include "plugin_registration.h"

#include "app_support_dir_plugin.h"
#include "ble_central_plugin.h"
#include "connectivity_plugin.h"
#include "dynamic_color_plugin.h"
#include "preferences_plugin.h"
#include "secure_store_plugin.h"
#include "url_launcher_plugin.h"

// Takes the registrar by reference and keeps nothing itself. Calling it a second time makes and
// registers a second set of instances under the same names.
void registerPlugins(engine::PluginRegistrar& registrar)
{
    registrar.registerPlugin(QStringLiteral("connectivity"), std::make_unique<host::ConnectivityPlugin>());
    registrar.registerPlugin(QStringLiteral("dynamic_color"), std::make_unique<host::DynamicColorPlugin>());
    registrar.registerPlugin(QStringLiteral("ble_central"), std::make_unique<host::BleCentralPlugin>());
    // Text-to-speech and Wi-Fi network information have no user in App and are left out.
    registrar.registerPlugin(QStringLiteral("secure_store"), std::make_unique<host::SecureStorePlugin>());
    registrar.registerPlugin(QStringLiteral("app_support_dir"), std::make_unique<host::AppSupportDirPlugin>());
    registrar.registerPlugin(QStringLiteral("preferences"), std::make_unique<host::PreferencesPlugin>());
    registrar.registerPlugin(QStringLiteral("url_launcher"), std::make_unique<host::UrlLauncherPlugin>());
}
