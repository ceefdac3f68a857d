#include <QtQml/qqmlextensionplugin.h>

// The shell's QML modules and the server-setup page, linked statically into the test.
Q_IMPORT_QML_PLUGIN(Draviks_MaterialPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_AppPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_SplashPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_SettingsPlugin)
