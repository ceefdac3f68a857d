#include <QtQml/qqmlextensionplugin.h>

// The feature modules whose screens these suites show.
Q_IMPORT_QML_PLUGIN(Draviks_MainPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Draviks_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_TutorialPlugin)
