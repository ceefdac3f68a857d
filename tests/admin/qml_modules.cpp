#include <QtQml/qqmlextensionplugin.h>

// The console's module and the profile tab it shows.
Q_IMPORT_QML_PLUGIN(Draviks_AdminPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Draviks_TutorialPlugin)
