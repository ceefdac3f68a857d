/*
 * Saves pictures of the dashboard, its unit sheet, its create-room dialog and the air-quality
 * page, first in the dark theme and then in the light one. Each pass scripts the home data again
 * and reopens the dashboard. It then opens one overlay at a time, grabs it and closes it, waiting
 * until it is gone, so no picture still holds the overlay before it.
 */
#include "dashboard_fixture.h"

#include "material/navigation/messenger.h"
#include "material/theme/theme.h"

namespace {

using testsupport::DashboardTest;

// Pictures of the dashboard with several rooms, the unit sheet, the room dialog and the
// air-quality page, in both themes.
TEST_F(DashboardTest, Pictures)
{
    for (const bool dark : {true, false}) {
        material::Theme::instance().setDark(dark);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        serveHome();
        ASSERT_TRUE(openDashboard());
        ASSERT_TRUE(waitFor(QStringLiteral("dashboard.room.r-living")));
        grab(QStringLiteral("dashboard-rooms-%1.png").arg(theme));

        click(QStringLiteral("dashboard.unitSwitcher"));
        ASSERT_TRUE(waitFor(QStringLiteral("unitSelectorSheet")));
        grab(QStringLiteral("dashboard-unit-sheet-%1.png").arg(theme));
        messenger->closeAllModals();
        waitUntil([&] { return !find(QStringLiteral("unitSelectorSheet")); });

        click(QStringLiteral("dashboard.addRoom"));
        ASSERT_TRUE(waitFor(QStringLiteral("createRoomDialog")));
        grab(QStringLiteral("dashboard-create-room-%1.png").arg(theme));
        messenger->closeAllModals();
        waitUntil([&] { return !find(QStringLiteral("createRoomDialog")); });

        click(QStringLiteral("dashboard.room.r-living.environment.airQuality"));
        ASSERT_TRUE(waitFor(QStringLiteral("aqiDetailScreen")));
        grab(QStringLiteral("aqi-details-%1.png").arg(theme));
        // The tile pushed the details page; resetStack removes it so the next showPage starts from
        // the base of the stack.
        resetStack();

        // The scripted sensor reports 50, so the unhealthy band can only be pictured by passing an
        // index of 172 straight to the page.
        ASSERT_TRUE(showPage(QStringLiteral("qrc:/Draviks/Dashboard/AQIDetailScreen.qml"),
                             {{"aqi", 172.0}, {"pm25", 80.2}, {"pm10", 120.0}, {"pm1", 30.5}}));
        ASSERT_TRUE(waitFor(QStringLiteral("aqiDetailScreen")));
        grab(QStringLiteral("aqi-details-unhealthy-%1.png").arg(theme));
        resetStack();
    }
}

} // namespace
