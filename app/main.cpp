#include "engine/app_host.h"
#include "features/app/app_start.h"

#include <QtQml/qqmlextensionplugin.h>

// Every QML module that App's screens use. App is linked statically, so each module's
// plug-in is imported here, once.
Q_IMPORT_QML_PLUGIN(Draviks_MaterialPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_AppPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_SplashPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_MainPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Draviks_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_TutorialPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DevicePairingPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DevicePlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_AdminPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_UnitsPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DevicesPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_RemindersPlugin)

// The engine calls this once, on the UI thread, after the host has registered its plug-ins.
// App's start-up is asynchronous: it goes on by itself from here.
extern "C" __attribute__((visibility("default"))) void draviks_app_main(engine::AppHost* host)
{
    QCoro::Task<> startUp = app::main(*host);
}
