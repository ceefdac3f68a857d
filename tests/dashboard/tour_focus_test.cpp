#include "dashboard_fixture.h"

#include "features/main/main_screen_state.h"
#include "features/tutorial/owner_tutorial_launcher.h"
#include "material/navigation/navigator.h"

#include <QTest>

namespace {

using testsupport::AnswerGate;
using testsupport::ScriptedResponse;

const char* kSelectedTab = "mainScreen.navigation.0";

// The owner tour over the main screen at sign-in, closed before or after the dashboard has
// loaded: the focus is then on the selected tab with its ring either way, not on a control
// that comes with the dashboard's data.
class TourFocusTest : public testsupport::DashboardTest {
protected:
    void SetUp() override
    {
        DashboardTest::SetUp();
        ASSERT_TRUE(takeKeyboard());
    }
    // Signs in as the sign-in page does: from its focused field to the main screen alone.
    QQuickItem* signInToMain()
    {
        if (!find(QStringLiteral("standIn.signIn")))
            showPage(QStringLiteral("qrc:/dashboard_stand_ins/SignIn.qml"));
        material::Route main;
        main.page.component = QUrl(QStringLiteral("qrc:/Draviks/Main/MainScreen.qml"));
        QCoro::Task<QVariant> shown =
            navigator->pushAndRemoveUntil(std::move(main), [](const material::Route&) { return false; });
        return waitFor(QStringLiteral("mainScreen"));
    }
    QQuickItem* focused() const { return window->activeFocusItem(); }
    void leaveTheTourOntoTheSelectedTab()
    {
        QTest::keyClick(window.get(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("tutorialRoute")); }));
        ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == kSelectedTab; }))
            << "the focus is on " << (focused() ? focused()->objectName().toStdString() : "nothing");
        EXPECT_TRUE(focused()->property("visualFocus").toBool()) << "no ring";
    }
};

TEST_F(TourFocusTest, TheTourOpenedBeforeTheDashboardLoaded)
{
    ASSERT_TRUE(claimAutomaticTutorialStart());
    AnswerGate gate;
    serveHome();
    server.respond("GET", "/api/units",
                   gate.hold(ScriptedResponse::json(
                       200, R"({"units":[{"id":"u-home","name":"Home","type":"home","is_default":true}]})")));
    ASSERT_TRUE(signInToMain());
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute")));
    ASSERT_FALSE(find(QStringLiteral("dashboard.room.r-living")));
    gate.release();
    ASSERT_TRUE(waitFor(QStringLiteral("dashboard.room.r-living")));
    leaveTheTourOntoTheSelectedTab();
}

// As the tour opens while the sign-in page still holds the focus, in the page transition:
// that control is gone when the tour closes, and the dashboard below has loaded meanwhile.
TEST_F(TourFocusTest, TheTourClosedOverTheLoadedDashboardAfterTheFocusedControlWent)
{
    ASSERT_TRUE(claimAutomaticTutorialStart());
    platform.preferences.setValue(QStringLiteral("owner_tutorial_completed"), true);
    serveHome();
    QQuickItem* signInPage = showPage(QStringLiteral("qrc:/dashboard_stand_ins/SignIn.qml"));
    ASSERT_TRUE(signInPage);
    QCoro::Task<std::optional<tutorial::OwnerTutorialAction>> tour =
        tutorial::OwnerTutorialLauncher::replay(signInPage);
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute")));
    ASSERT_TRUE(signInToMain());
    ASSERT_TRUE(waitFor(QStringLiteral("dashboard.room.r-living")));
    ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("standIn.signIn")); }));
    leaveTheTourOntoTheSelectedTab();
}

} // namespace
