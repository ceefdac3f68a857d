#include <QtQml/qqmlextensionplugin.h>

// The console's module, the profile tab it shows and the device-line picker it opens.
Q_IMPORT_QML_PLUGIN(Draviks_AdminPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DevicePairingPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Draviks_TutorialPlugin)
