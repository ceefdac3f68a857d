/*
 * Screenshot tests on a larger window. SetUp fixes the window size before the base fixture builds
 * the window. grabBothThemes saves a picture, toggles the theme, saves a second picture and
 * toggles back, so the next picture again starts dark. Each test opens the console, moves to its
 * view, asserts the view is there and then grabs it.
 */
#include "admin_fixture.h"

#include "core/bloc/theme_bloc.h"
#include "material/navigation/messenger.h"

#include <QTest>

// Pictures of the console's tabs and the assignment sheet, dark and light, in build/screens/.
// Each also checks that the view comes up.
namespace {

class AdminPictures : public admintest::AdminScreenTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which builds the window at this size.
        windowSize = QSize(1100, 800);
        AdminScreenTest::SetUp();
    }
    void grabBothThemes(const QString& name)
    {
        QTest::qWait(400); // the pages' entrance
        grab(name + QStringLiteral("-dark.png"));
        providers->read<core::ThemeBloc>().add(core::ToggleTheme{});
        // Gives the theme change time to reach the view before the light picture is taken.
        QTest::qWait(200);
        grab(name + QStringLiteral("-light.png"));
        // Toggles back so that the theme ends where it started.
        providers->read<core::ThemeBloc>().add(core::ToggleTheme{});
    }
};

TEST_F(AdminPictures, Dashboard)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    grabBothThemes(QStringLiteral("admin-dashboard"));
}

TEST_F(AdminPictures, DevicesTabs)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    click(QStringLiteral("adminMainScreen.navigation.1"));
    // Waits for a registered card so that the picture shows a filled list.
    ASSERT_TRUE(waitFor(QStringLiteral("adminDevices.page.0.device.d-1")));
    grabBothThemes(QStringLiteral("admin-devices-registered"));
    click(QStringLiteral("adminDevices.tabs.2"));
    // The installed tab is shown by waiting for one of its devices.
    ASSERT_TRUE(waitFor(QStringLiteral("adminDevices.page.2.device.d-4")));
    grabBothThemes(QStringLiteral("admin-devices-installed"));
}

TEST_F(AdminPictures, UsersTab)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    click(QStringLiteral("adminMainScreen.navigation.2"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.user.0")));
    grabBothThemes(QStringLiteral("admin-users"));
}

TEST_F(AdminPictures, AssignmentSheet)
{
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    click(QStringLiteral("adminMainScreen.navigation.1"));
    click(QStringLiteral("adminDevices.page.0.device.d-2.assign"));
    ASSERT_TRUE(waitFor(QStringLiteral("assignSheet.title")));
    click(QStringLiteral("assignSheet.notes.input"));
    // Typed notes make the sheet's notes field appear filled in the picture.
    for (const char character : std::string("Ring the side door"))
        QTest::keyClick(window.get(), character);
    grabBothThemes(QStringLiteral("admin-assign-sheet"));
}

TEST_F(AdminPictures, UsersError)
{
    serveUsers(R"({"message":"down"})", 500);
    // The error view itself is the item that marks the page as loaded.
    ASSERT_TRUE(openPage(admintest::kUsersScreen, QStringLiteral("adminUsers.error")));
    grabBothThemes(QStringLiteral("admin-users-error"));
}

} // namespace
