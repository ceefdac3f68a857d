/*
 * Drives the app's screens through the ScreenTest fixture and saves a picture of each state with
 * grab, asserting along the way that the element each picture depends on has appeared. Every test
 * starts from the same SetUp: an 1100 by 800 window, a user signed in with role 1, the tour marked
 * completed and kAda served as the profile. Most tests reach their screen through openProfileTab,
 * then click through sheets, dialogs and scroll positions before each grab.
 */
#include "ada_profile.h"
#include "screen_fixture.h"

#include "core/bloc/theme_bloc.h"
#include "features/tutorial/owner_tutorial_flow_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QTest>

// Pictures of the screens, as a person sees them, in build/screens/. Each also checks
// that the screen comes up.
namespace {

class ScreenPictures : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        // Assigned before ScreenTest::SetUp runs, so the base setup already sees this size.
        windowSize = QSize(1100, 800);
        ScreenTest::SetUp();
        // Takes this process's single automatic tutorial start; the tutorial tests skip once it is
        // gone, and with the completed flag below no tour covers these screens.
        claimAutomaticTutorialStart();
        // Role 1 is the role the tutorial cases treat as not an owner.
        signIn(1);
        platform.preferences.setValue(QStringLiteral("owner_tutorial_completed"), true);
        serveProfile(kAda);
    }
    void openProfileTab()
    {
        showPage(QStringLiteral("qrc:/Draviks/Main/MainScreen.qml"));
        // Navigation entries count from zero, so 3 is the fourth one; the profile name appearing
        // confirms the tab has loaded.
        click(QStringLiteral("mainScreen.navigation.3"));
        ASSERT_TRUE(waitFor(QStringLiteral("profile.name")));
    }
};

TEST_F(ScreenPictures, ProfileTab)
{
    openProfileTab();
    grab(QStringLiteral("profile-dark.png"));
    // Scrolls so the integration tiles sit 120 px below the list's top: the tile's origin is
    // mapped into the list's content coordinates, so a tile at content y 900 gives contentY 780.
    QQuickItem* tiles = waitFor(QStringLiteral("profile.integration.google_home"));
    QQuickItem* darkList = waitFor(QStringLiteral("profile.list"));
    darkList->setProperty(
        "contentY", tiles->mapToItem(darkList->property("contentItem").value<QQuickItem*>(), QPointF()).y() - 120);
    grab(QStringLiteral("profile-integrations.png"));
    // Back to the top before switching themes, so the light picture starts from the first row.
    darkList->setProperty("contentY", 0);
    click(QStringLiteral("profile.darkModeSwitch"));
    grab(QStringLiteral("profile-light.png"));
    QQuickItem* list = waitFor(QStringLiteral("profile.list"));
    // contentHeight minus the visible height is the last scroll position; for example, 2000 px of
    // content in a 700 px list gives 1300.
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
    grab(QStringLiteral("profile-light-bottom.png"));
}

TEST_F(ScreenPictures, ProfileError)
{
    // A scripted 500 for the profile request makes the screen show its error state, opened
    // directly rather than through the main screen.
    server.respond("GET", "/api/profile", testsupport::ScriptedResponse::json(500, "{}"));
    showPage(QStringLiteral("qrc:/Draviks/Profile/ProfileScreen.qml"));
    ASSERT_TRUE(waitFor(QStringLiteral("profile.error")));
    grab(QStringLiteral("profile-error.png"));
}

TEST_F(ScreenPictures, IntegrationSheets)
{
    openProfileTab();
    click(QStringLiteral("profile.integration.google_home"));
    ASSERT_TRUE(waitFor(QStringLiteral("integrationSheet")));
    grab(QStringLiteral("integration-google-home.png"));
    click(QStringLiteral("integrationSheet.close"));
    // Waits until the closed sheet has left the messenger, so the next click reaches the list and
    // not the sheet still on screen.
    waitUntil([&] { return messenger->modalCount() == 0; });
    click(QStringLiteral("profile.integration.spotify"));
    ASSERT_TRUE(waitFor(QStringLiteral("integrationSheet")));
    grab(QStringLiteral("integration-spotify.png"));
}

TEST_F(ScreenPictures, LegalDialog)
{
    // Served before the tab opens so that the dialog shows this content.
    server.respond("GET", "/api/legal/terms", testsupport::ScriptedResponse::json(200, R"({"title":"Terms of Service",
        "version":"2.1","last_updated":"2024-05-01","content":[
        {"section":"1. Acceptance of terms","text":"By using Draviks you agree to these terms. Please read them carefully before you connect your devices."},
        {"section":"2. Your account","text":"You are responsible for keeping your credentials safe and for everything done with your account."},
        {"section":"3. Devices and data","text":"Device readings are stored to show history and to run your automations."}]})"));
    openProfileTab();
    click(QStringLiteral("profile.terms"));
    ASSERT_TRUE(waitFor(QStringLiteral("legalDialog")));
    grab(QStringLiteral("legal-dialog.png"));
}

TEST_F(ScreenPictures, EditProfile)
{
    openProfileTab();
    click(QStringLiteral("profile.editProfile"));
    ASSERT_TRUE(waitFor(QStringLiteral("editProfileScreen")));
    grab(QStringLiteral("edit-profile.png"));
    // Turns on the password change and saves with nothing typed, so the second picture catches the
    // form's checks.
    click(QStringLiteral("editProfile.changePassword"));
    click(QStringLiteral("editProfile.saveChanges"));
    grab(QStringLiteral("edit-profile-checks.png"));
}

TEST_F(ScreenPictures, ServerSetup)
{
    showPage(QStringLiteral("qrc:/Draviks/Settings/SettingsPage.qml"));
    ASSERT_TRUE(waitFor(QStringLiteral("settings.url")));
    grab(QStringLiteral("server-setup.png"));
}

TEST_F(ScreenPictures, OwnerTour)
{
    // Role 2 is the owner role in the tutorial cases; it is stored before the tab opens.
    platform.preferences.setValue(QStringLiteral("user_role"), QCborValue(2));
    openProfileTab();
    click(QStringLiteral("profile.appGuide"));
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute")));
    auto* tour = find(QStringLiteral("tutorialRoute"))->findChild<tutorial::OwnerTutorialFlowState*>();
    // Step 0 is pictured as the tour opens, and each later step after Next and after the state
    // reports that step; file names count from 1.
    for (int step = 0; step < 4; ++step) {
        if (step > 0) {
            click(QStringLiteral("tutorial.next"));
            waitUntil([&] { return tour->currentStep() == step; });
        }
        grab(QStringLiteral("tour-step-%1.png").arg(step + 1));
    }
}

} // namespace
