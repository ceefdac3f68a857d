/*
 * Tests of the admin dashboard screen. It counts all devices and the electricians and marks
 * favourites from the stored preference. An electrician answer without a usable total, including a
 * refused one, counts as zero and does not fail the page. A failed device list shows the error
 * view, and its retry loads again. The role check shows a snack bar for three seconds. The
 * openDashboard helper shows the page and then waits until its state stops loading.
 */
#include "admin_fixture.h"

#include "core/services/api_service.h"
#include "core/services/favorites_service.h"
#include "features/admin/admin_dashboard_screen_state.h"
#include "material/navigation/messenger.h"

#include <QCborArray>

namespace {

using admintest::AdminScreenTest;
using testsupport::ScriptedResponse;

class AdminDashboardTest : public AdminScreenTest {
protected:
    // Returns null when the page did not show, when it has no dashboard state, or when loading
    // never ends within waitUntil's limit, so a single ASSERT_TRUE covers all three.
    admin::AdminDashboardScreenState* openDashboard()
    {
        QQuickItem* page = showPage(admintest::kDashboardScreen);
        auto* state = page ? page->findChild<admin::AdminDashboardScreenState*>() : nullptr;
        if (!state || !waitUntil([&] { return !state->loading(); }))
            return nullptr;
        return state;
    }
};

TEST_F(AdminDashboardTest, CountsAllDevicesAndTheElectricians)
{
    // The preference holds favourite device ids as a CBOR array; here only d-3 is a favourite.
    platform.preferences.setValue(QStringLiteral("favorite_devices"), QCborArray{QStringLiteral("d-3")});
    // Clears the favourites service's cache so that it reads the preference just set and not a
    // list left over from an earlier test.
    core::FavoritesService::clearCacheForTesting();
    admin::AdminDashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    // "6" counts every record in kDevices, including d-6, whose status belongs to no stage.
    EXPECT_EQ(textOf(QStringLiteral("adminDashboard.totalDevices.value")), QStringLiteral("6"));
    // "2" is the electrician answer's "total".
    EXPECT_EQ(textOf(QStringLiteral("adminDashboard.totalElectricians.value")), QStringLiteral("2"));
    for (const core::Device& device : state->devices())
        EXPECT_EQ(device.isFavorite, device.id == QLatin1String("d-3")) << device.id.toStdString();
    // Clears the cache again so that later tests do not inherit d-3 as a favourite.
    core::FavoritesService::clearCacheForTesting();
}

TEST_F(AdminDashboardTest, AnElectricianAnswerWithoutAUsableTotalCountsNone)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // Each case should count zero electricians: a missing total, a total of 2.5 that is not an
    // integer, and a refused request.
    const std::vector<Case> cases{
        {"no total", 200, R"({"electricians":[{"id":"e-1"}]})"},
        {"total not an integer", 200, R"({"electricians":[],"total":2.5})"},
        {"refused", 500, R"({"message":"down"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveElectricians(c.body, c.status);
        admin::AdminDashboardScreenState* state = openDashboard();
        ASSERT_TRUE(state);
        // A failed or unusable electrician answer does not put the dashboard into its error state.
        EXPECT_FALSE(state->hasError());
        EXPECT_EQ(textOf(QStringLiteral("adminDashboard.totalElectricians.value")), QStringLiteral("0"));
        EXPECT_EQ(textOf(QStringLiteral("adminDashboard.totalDevices.value")), QStringLiteral("6"));
        // Clears the stack so that the next case opens a new page that requests again.
        resetStack();
    }
}

TEST_F(AdminDashboardTest, AFailedDeviceListShowsTheErrorViewAndRetryLoadsAgain)
{
    serveDevices(R"({"message":"down"})", 500);
    admin::AdminDashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor(QStringLiteral("adminDashboard.error")));
    // A 500 on the device list gives the general title and message.
    EXPECT_EQ(textOf(QStringLiteral("errorState.title")), QStringLiteral("Error loading dashboard"));
    EXPECT_EQ(textOf(QStringLiteral("errorState.message")),
              QStringLiteral("An unexpected error occurred. Please try again."));

    // The route is scripted again before retrying so that the second request succeeds.
    serveDevices(kDevices);
    click(QStringLiteral("errorState.retry"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminDashboard.totalDevices")));
    EXPECT_EQ(textOf(QStringLiteral("adminDashboard.totalDevices.value")), QStringLiteral("6"));
    // One request from opening the page and one from the retry.
    EXPECT_EQ(server.requestsTo("/api/admin/devices").size(), 2u);
}

TEST_F(AdminDashboardTest, AnUnreachableServerIsTitledLikeAnyOtherFailure)
{
    // The API base address points where no server answers, so the request fails without any HTTP
    // status.
    pointAt(unreachableUrl());
    // Loading still ends, now with an error, so the helper returns the state.
    ASSERT_TRUE(openDashboard());
    ASSERT_TRUE(waitFor(QStringLiteral("adminDashboard.error")));
    EXPECT_EQ(textOf(QStringLiteral("errorState.title")), QStringLiteral("Error loading dashboard"));
}

TEST_F(AdminDashboardTest, TheRoleCheckShowsTheStoredRoleForThreeSeconds)
{
    struct Case {
        // An empty role means the stored role is absent, which the text shows as "null".
        std::optional<qint64> role;
        QString text;
    };
    for (const Case& c :
         {Case{3, QStringLiteral("Current User Role: 3 (1=electrician, 2=owner, 3=admin)")},
          Case{std::nullopt, QStringLiteral("Current User Role: null (1=electrician, 2=owner, 3=admin)")}}) {
        SCOPED_TRACE(c.text.toStdString());
        // Clears the preferences so that the role stored by the previous case or by SetUp does not
        // remain.
        platform.preferences.clear();
        signIn(c.role);
        ASSERT_TRUE(openDashboard());
        click(QStringLiteral("adminDashboard.checkRole"));
        ASSERT_TRUE(waitUntil([&] { return snackBarText() == c.text; })) << snackBarText().toStdString();
        // The snack bar asks for 3000 ms, the three seconds the test name speaks of.
        EXPECT_EQ(messenger->currentSnackBar()->durationMs, 3000);
        resetStack();
    }
}

} // namespace
