#pragma once

#include "screen_fixture.h"

#include <string>

namespace admintest {

// A signed-in admin and a backend with devices in every stage, users and electricians.
class AdminScreenTest : public testsupport::ScreenTest {
protected:
    void SetUp() override;

    void serveDevices(const std::string& body, int status = 200);
    void serveUsers(const std::string& body, int status = 200);
    void serveElectricians(const std::string& body, int status = 200);

    // Shows the console's page and waits until its loading view has gone.
    QQuickItem* openPage(const QString& name, const QString& loadedItem);

    static const std::string kDevices;
    static const std::string kUsers;
    static const std::string kElectricians;
};

inline const QString kAdminMainScreen = QStringLiteral("qrc:/Draviks/Admin/AdminMainScreen.qml");
inline const QString kDashboardScreen = QStringLiteral("qrc:/Draviks/Admin/AdminDashboardScreen.qml");
inline const QString kUsersScreen = QStringLiteral("qrc:/Draviks/Admin/AdminUsersScreen.qml");
inline const QString kDevicesScreen = QStringLiteral("qrc:/Draviks/Admin/AdminDevicesScreen.qml");

} // namespace admintest
