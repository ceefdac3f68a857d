/*
 * Tests MainScreen: its four destinations, that only the selected tab is built, the owner tour
 * that can start by itself, and how snack bars are lifted above the navigation bar. openMain shows
 * the page and returns its MainScreenState child. The automatic tour start can be used once per
 * process: tests that are not about the tour call claimAutomaticTutorialStart first to use it up,
 * and the two tour tests skip themselves when an earlier test already took it.
 */
#include "screen_fixture.h"

#include "features/main/main_screen_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QTest>

namespace {

const QString kMainScreen = QStringLiteral("qrc:/Draviks/Main/MainScreen.qml");
// The profile body that the slow responder below wraps under the "profile" key.
const std::string kAdaNameAndEmail = R"({"name":"Ada Lovelace","email":"ada@example.com"})";

class MainScreenTest : public testsupport::ScreenTest {
protected:
    features::MainScreenState* openMain()
    {
        QQuickItem* page = showPage(kMainScreen);
        return page ? page->findChild<features::MainScreenState*>() : nullptr;
    }
    QQuickItem* body() { return waitFor(QStringLiteral("mainScreen.body")); }
};

// Destinations are QVariant maps whose "label" entries give the tab titles in order, and index 0
// is selected at start.
TEST_F(MainScreenTest, ShowsFourDestinationsAndStartsOnTheDashboard)
{
    claimAutomaticTutorialStart();
    signIn(1);
    features::MainScreenState* main = openMain();
    ASSERT_TRUE(main);
    QStringList labels;
    for (const QVariant& destination : main->destinations())
        labels.append(destination.toMap().value(QStringLiteral("label")).toString());
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Dashboard"), QStringLiteral("Devices"), QStringLiteral("Actions"),
                                   QStringLiteral("Profile")}));
    EXPECT_EQ(main->selectedIndex(), 0);
    // The dashboard is not part of this build yet: a page with the tab's title stands in.
    EXPECT_EQ(waitFor(QStringLiteral("placeholderTab.title"))->property("title"), QStringLiteral("Dashboard"));
}

// Switching tabs destroys the tab left behind: profileScreen is gone on the Devices tab, and going
// back to Profile shows loading again.
TEST_F(MainScreenTest, OnlyTheSelectedTabExistsAndComingBackBuildsItAnew)
{
    claimAutomaticTutorialStart();
    signIn(1);
    // A slow answer, so that the loading view can be seen.
    server.respond("GET", "/api/profile", [](const testsupport::RecordedRequest&) {
        // The responder sleeps before answering, which keeps profile.loading on screen long enough
        // for waitFor to find it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return testsupport::ScriptedResponse::json(200, R"({"profile":)" + kAdaNameAndEmail + "}");
    });
    ASSERT_TRUE(openMain());
    click(QStringLiteral("mainScreen.navigation.3"));
    EXPECT_TRUE(waitFor(QStringLiteral("profile.loading")));
    EXPECT_TRUE(waitFor(QStringLiteral("profile.name")));

    click(QStringLiteral("mainScreen.navigation.1"));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.devices")));
    EXPECT_EQ(find(QStringLiteral("profileScreen")), nullptr);

    click(QStringLiteral("mainScreen.navigation.2"));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* title = find(QStringLiteral("placeholderTab.title"));
        return title && title->property("title") == QStringLiteral("Actions");
    }));

    click(QStringLiteral("mainScreen.navigation.3"));
    EXPECT_TRUE(waitFor(QStringLiteral("profile.loading")));
    EXPECT_TRUE(waitFor(QStringLiteral("profile.name")));
    // Two GETs, one for each time the Profile tab was built.
    EXPECT_EQ(server.requestsTo("/api/profile").size(), 2u);
}

TEST_F(MainScreenTest, AfterTheFirstFrameAnOwnerWhoNeverSawTheTourGetsItAndItsActionOpens)
{
    if (!claimAutomaticTutorialStart())
        GTEST_SKIP() << "The automatic start of this process was used by an earlier test";
    signIn(2);
    // In a window that draws no frame, the tour is not asked for.
    window->hide();
    ASSERT_TRUE(openMain());
    // After 300 ms hidden, the tour must still be absent; showing the window then lets the first
    // frame through.
    QTest::qWait(300);
    EXPECT_EQ(find(QStringLiteral("tutorialRoute")), nullptr);
    window->show();
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute")));
    click(QStringLiteral("tutorial.cta"));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.units")));
    EXPECT_EQ(navigator->depth(), 2);
    // Following the tour's call to action opens the units page at depth 2 and stores the tour as
    // completed.
    EXPECT_EQ(platform.preferences.value(QStringLiteral("owner_tutorial_completed")), QCborValue(true));
}

TEST_F(MainScreenTest, AnElectricianGetsNoTour)
{
    if (!claimAutomaticTutorialStart())
        GTEST_SKIP() << "The automatic start of this process was used by an earlier test";
    signIn(1);
    ASSERT_TRUE(openMain());
    // Half a second is allowed for a tour that will never open; the completed flag must never be
    // written for this sign-in.
    QTest::qWait(500);
    EXPECT_EQ(find(QStringLiteral("tutorialRoute")), nullptr);
    EXPECT_EQ(platform.preferences.value(QStringLiteral("owner_tutorial_completed")), std::nullopt);
}

// The messenger's bottom inset is 80 while MainScreen is the top route, drops to 0 when another
// page is pushed over it, and is 80 again after the pop.
TEST_F(MainScreenTest, SnackBarsFloatAboveTheNavigationBarWhileTheMainScreenIsOnTop)
{
    claimAutomaticTutorialStart();
    signIn(1);
    ASSERT_TRUE(openMain());
    EXPECT_TRUE(waitUntil([&] { return messenger->bottomInset() == 80; }));
    showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    EXPECT_TRUE(waitUntil([&] { return messenger->bottomInset() == 0; }));
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return messenger->bottomInset() == 80; }));
}

} // namespace
