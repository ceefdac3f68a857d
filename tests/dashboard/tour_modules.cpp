#include <QtQml/qqmlextensionplugin.h>

// The main screen and the owner tour over it.
Q_IMPORT_QML_PLUGIN(Draviks_MainPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_TutorialPlugin)
