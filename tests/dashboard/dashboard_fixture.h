#pragma once

#include "screen_fixture.h"

#include <string>

namespace dashboard {
class DashboardScreenState;
} // namespace dashboard

namespace testsupport {

// The dashboard tab in the test window, with the backend's answers scripted per test.
class DashboardTest : public ScreenTest {
protected:
    void SetUp() override;

    void serveUnits(const std::string& unitsJson);
    void serveRooms(const std::string& roomsJson);
    void serveDevices(const std::string& devicesJson);

    // Shows the dashboard and waits until its first data load has ended.
    dashboard::DashboardScreenState* openDashboard();
    // Runs a data load as pull-to-refresh does and waits for its end.
    void reload(dashboard::DashboardScreenState* state);
    // Waits until the state has started and ended another load.
    bool waitForReload(dashboard::DashboardScreenState* state, std::size_t roomRequestsBefore);

    // Two units, Home the default one; two rooms of Home with a switch and a sensor.
    void serveHome();
    // Shows the dashboard of one room and five hundred units "u0", "u1", ... named "Unit 0",
    // ..., the one at `defaultIndex` the default, once it has loaded.
    dashboard::DashboardScreenState* openWithFiveHundredUnits(int defaultIndex);
};

} // namespace testsupport
