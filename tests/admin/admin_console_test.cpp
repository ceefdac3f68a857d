#include "admin_fixture.h"

#include "features/admin/admin_main_screen_state.h"

namespace {

using admintest::AdminScreenTest;

class AdminConsoleTest : public AdminScreenTest {};

TEST_F(AdminConsoleTest, OpensOnTheDashboardWithFourTabs)
{
    QQuickItem* page = openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices"));
    ASSERT_TRUE(page);
    auto* state = page->findChild<admin::AdminMainScreenState*>();
    ASSERT_TRUE(state);
    QStringList labels;
    for (const QVariant& destination : state->destinations())
        labels.append(destination.toMap().value(QStringLiteral("label")).toString());
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Dashboard"), QStringLiteral("Devices"), QStringLiteral("Users"),
                                   QStringLiteral("Profile")}));
    EXPECT_EQ(state->selectedIndex(), 0);
}

TEST_F(AdminConsoleTest, EveryTabShowsItsPageAndProfileIsTheOrdinaryOne)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    click(QStringLiteral("adminMainScreen.navigation.1"));
    EXPECT_TRUE(waitFor(QStringLiteral("adminDevices.page.0")));
    click(QStringLiteral("adminMainScreen.navigation.2"));
    EXPECT_TRUE(waitFor(QStringLiteral("adminUsers.list")));
    click(QStringLiteral("adminMainScreen.navigation.3"));
    ASSERT_TRUE(waitFor(QStringLiteral("profile.name")));
    EXPECT_EQ(textOf(QStringLiteral("profile.name")), QStringLiteral("Adam Admin"));
}

TEST_F(AdminConsoleTest, ComingBackToATabLoadsItAgain)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    click(QStringLiteral("adminMainScreen.navigation.2"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.list")));
    click(QStringLiteral("adminMainScreen.navigation.0"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminDashboard.totalDevices")));
    EXPECT_FALSE(find(QStringLiteral("adminUsers.list")));
    click(QStringLiteral("adminMainScreen.navigation.2"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.list")));
    EXPECT_EQ(server.requestsTo("/api/admin/users").size(), 2u);
    // The dashboard loaded twice as well, and the users tab's device counts each time.
    EXPECT_EQ(server.requestsTo("/api/admin/devices").size(), 4u);
}

} // namespace
