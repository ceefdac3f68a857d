#include <QtQml/qqmlextensionplugin.h>

// The feature modules whose pages these suites show.
Q_IMPORT_QML_PLUGIN(Draviks_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DevicesPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_RemindersPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_UnitsPlugin)
