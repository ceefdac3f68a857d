/*
 * Tests of the admin console screen. It opens on the dashboard with four tabs, and each tab shows
 * its own page. A tab is rebuilt and reloaded each time it is chosen again, which the tests show
 * by counting requests to the scripted server. The devices and users tabs offer to sign in again
 * only when the backend answers 401. The fixture supplies a signed-in admin and canned answers for
 * every admin route. A parameterised suite runs the ended-session check once for each of the two
 * tabs.
 */
#include "admin_fixture.h"

#include "features/admin/admin_main_screen_state.h"
#include "material/navigation/navigator.h"

namespace {

using admintest::AdminScreenTest;

class AdminConsoleTest : public AdminScreenTest {};

TEST_F(AdminConsoleTest, OpensOnTheDashboardWithFourTabs)
{
    // Waiting for the dashboard's total-devices item makes sure the page has loaded before its
    // state object is read.
    QQuickItem* page = openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices"));
    ASSERT_TRUE(page);
    auto* state = page->findChild<admin::AdminMainScreenState*>();
    ASSERT_TRUE(state);
    QStringList labels;
    // Each destination is a QVariant map, and only its "label" entry is compared, in the order the
    // state lists them.
    for (const QVariant& destination : state->destinations())
        labels.append(destination.toMap().value(QStringLiteral("label")).toString());
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Dashboard"), QStringLiteral("Devices"), QStringLiteral("Users"),
                                   QStringLiteral("Profile")}));
    // Index 0 is the first destination, Dashboard.
    EXPECT_EQ(state->selectedIndex(), 0);
}

TEST_F(AdminConsoleTest, EveryTabShowsItsPageAndProfileIsTheOrdinaryOne)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    // The navigation items are named by destination position: 1 is Devices, 2 is Users and 3 is
    // Profile.
    click(QStringLiteral("adminMainScreen.navigation.1"));
    EXPECT_TRUE(waitFor(QStringLiteral("adminDevices.page.0")));
    click(QStringLiteral("adminMainScreen.navigation.2"));
    EXPECT_TRUE(waitFor(QStringLiteral("adminUsers.list")));
    click(QStringLiteral("adminMainScreen.navigation.3"));
    ASSERT_TRUE(waitFor(QStringLiteral("profile.name")));
    // The name comes from the profile body that the fixture's SetUp scripts.
    EXPECT_EQ(textOf(QStringLiteral("profile.name")), QStringLiteral("Adam Admin"));
}

TEST_F(AdminConsoleTest, ComingBackToATabLoadsItAgain)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    click(QStringLiteral("adminMainScreen.navigation.2"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.list")));
    click(QStringLiteral("adminMainScreen.navigation.0"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminDashboard.totalDevices")));
    // Leaving the users tab takes its list out of the scene, so find returns null.
    EXPECT_FALSE(find(QStringLiteral("adminUsers.list")));
    click(QStringLiteral("adminMainScreen.navigation.2"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.list")));
    // Two requests, one for each visit to the users tab, show that the tab's page was not kept
    // between visits.
    EXPECT_EQ(server.requestsTo("/api/admin/users").size(), 2u);
    // The dashboard loaded twice as well, and the users tab's device counts each time.
    EXPECT_EQ(server.requestsTo("/api/admin/devices").size(), 4u);
}

// The devices and users tabs' own failure views: for an ended session they offer to sign in
// again, which ends the session and leaves the sign-in screen as the only page.
struct EndedSessionTab {
    // Used only to name the test instance and to print the parameter.
    const char* name;
    QString page;
    // The GET route that this case answers with 401.
    const char* refusedPath;
    // Object-name prefix of the tab's error view, to which ".signIn", ".message" and ".retry" are
    // appended.
    const char* errorView;
};

// Lets googletest print the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const EndedSessionTab& tab, std::ostream* out) { *out << tab.name; }

class EndedSessionTabs : public AdminScreenTest, public ::testing::WithParamInterface<EndedSessionTab> {};

TEST_P(EndedSessionTabs, OfferToSignInAgain)
{
    const EndedSessionTab& tab = GetParam();
    // A 401 is what marks the session as ended; the message text itself is not what is shown.
    server.respond("GET", tab.refusedPath, testsupport::ScriptedResponse::json(401, R"({"message":"expired"})"));
    // Signing in again calls logout, so that route is scripted to succeed.
    server.respond("POST", "/auth/logout", testsupport::ScriptedResponse::json(200, "{}"));
    // Emptying the navigator first means the depth check after signing in counts only the sign-in
    // page.
    resetStack();
    ASSERT_TRUE(showPage(tab.page));
    const QString view = QString::fromLatin1(tab.errorView);
    ASSERT_TRUE(waitFor(view + QStringLiteral(".signIn")));
    EXPECT_EQ(textOf(view + QStringLiteral(".message")),
              QStringLiteral("Authentication required. Please log in again."));
    EXPECT_EQ(textOf(view + QStringLiteral(".signIn")), QStringLiteral("Sign In Again"));
    EXPECT_TRUE(find(view + QStringLiteral(".retry")));
    // Before the button is pressed, the stored token must still be there.
    EXPECT_NE(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt) << "kept until the user acts";

    click(view + QStringLiteral(".signIn"));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.login")));
    // A depth of 1 shows that signing in again replaced the whole stack instead of pushing onto
    // it.
    EXPECT_EQ(navigator->depth(), 1);
    // After signing in again the token is gone from the secure store.
    EXPECT_EQ(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt);
}

class AdminTabFailures : public AdminScreenTest {};

TEST_F(AdminTabFailures, OtherThanAnEndedSessionOfferOnlyRetry)
{
    // A 500 is a failure other than an ended session, so only the retry action should appear.
    serveUsers("{}", 500);
    ASSERT_TRUE(showPage(admintest::kUsersScreen));
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.error.retry")));
    EXPECT_FALSE(find(QStringLiteral("adminUsers.error.signIn")));
}

// The name lambda turns each case into a test suffix such as "OfferToSignInAgain/devices".
INSTANTIATE_TEST_SUITE_P(
    Tabs, EndedSessionTabs,
    ::testing::Values(EndedSessionTab{"devices", admintest::kDevicesScreen, "/api/admin/devices", "adminDevices.error"},
                      EndedSessionTab{"users", admintest::kUsersScreen, "/api/admin/users", "adminUsers.error"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
