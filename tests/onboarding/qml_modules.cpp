#include <QtQml/qqmlextensionplugin.h>

// The onboarding pages' modules.
Q_IMPORT_QML_PLUGIN(Draviks_DevicePairingPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DevicePlugin)
