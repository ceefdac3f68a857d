#pragma once

#include <QString>
#include <QUrl>

namespace features {

// The pages of other features that these screens open or show, by where their modules put
// them. A feature whose module is not part of the build has no page there yet.
namespace pages {
inline constexpr const char* kDashboardScreen = "qrc:/Draviks/Dashboard/DashboardScreen.qml";
inline constexpr const char* kDevicesScreen = "qrc:/Draviks/Devices/DevicesScreen.qml";
inline constexpr const char* kRemindersScreen = "qrc:/Draviks/Reminders/RemindersScreen.qml";
} // namespace pages

// Whether the page's QML file is in the application's resources.
bool isPageAvailable(const QUrl& page);

} // namespace features
