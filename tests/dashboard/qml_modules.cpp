#include <QtQml/qqmlextensionplugin.h>

// The feature module whose screens these suites show.
Q_IMPORT_QML_PLUGIN(Draviks_DashboardPlugin)
