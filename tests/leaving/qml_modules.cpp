#include <QtQml/qqmlextensionplugin.h>

// The feature modules whose pages these suites leave.
Q_IMPORT_QML_PLUGIN(Draviks_DevicesPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_UnitsPlugin)
