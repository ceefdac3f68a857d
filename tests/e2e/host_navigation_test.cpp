#include "host_fixture.h"

#include "backend/demo_data.h"
#include "quick_items.h"

#include <QTest>

#include <functional>

// The walk of a mouse user and of a keyboard user through every page that the main screen,
// its tabs, the owner tour and the profile push: each page is left once by its own visible
// back control and once by Escape, and the page below it is back. And every way of reaching
// sign-in, each followed by the back keys on every tab of the screen signed in to.

namespace {

// One pushed page: the control that opens it, the page, its back control and what shows
// below it.
struct PushedPage {
    const char* open;
    const char* page;
    const char* back;
    const char* below;
};

class HostNavigation : public HostAgainstBackend {
protected:
    bool opens(const PushedPage& pushed)
    {
        if (!click(QString::fromLatin1(pushed.open)))
            return false;
        QQuickItem* page = waitFor(QString::fromLatin1(pushed.page), 8000);
        EXPECT_TRUE(page) << pushed.page << " did not open";
        return page != nullptr;
    }

    void expectBelowIsBack(const PushedPage& pushed, const char* how)
    {
        EXPECT_TRUE(waitUntilGone(QString::fromLatin1(pushed.page))) << pushed.page << " stayed after " << how;
        EXPECT_TRUE(waitFor(QString::fromLatin1(pushed.below))) << pushed.below << " is not back after " << how;
    }

    void leaveBothWays(const PushedPage& pushed)
    {
        SCOPED_TRACE(pushed.page);
        if (!opens(pushed))
            return;
        click(QString::fromLatin1(pushed.back));
        expectBelowIsBack(pushed, "its back control");
        if (!opens(pushed))
            return;
        QTest::qWait(400); // the page's transition ends
        pressKey(Qt::Key_Escape);
        expectBelowIsBack(pushed, "Escape");
    }

    void showTab(int index, const char* screen)
    {
        click(QStringLiteral("mainScreen.navigation.%1").arg(index));
        ASSERT_TRUE(waitFor(QString::fromLatin1(screen), 8000)) << screen;
    }

    // The first shown control that the back keys would press, or null.
    QQuickItem* shownBackControl(QQuickItem* item) const
    {
        if (!item->isVisible())
            return nullptr;
        if (item->property("backControl").toBool())
            return item;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            if (QQuickItem* control = shownBackControl(child))
                return control;
        }
        return nullptr;
    }

    // Escape, Alt+Left and the mouse's back button on every tab: the signed-in screen stays,
    // with the tab, and no tab offers a way back.
    void expectEveryTabStays(const char* screen, const std::vector<const char*>& tabs)
    {
        const QString navigation = QString::fromLatin1(screen) + QStringLiteral(".navigation.%1");
        const std::pair<const char*, std::function<void()>> ways[] = {
            {"Escape", [this] { pressKey(Qt::Key_Escape); }},
            {"Alt+Left", [this] { pressKey(Qt::Key_Left, Qt::AltModifier); }},
            {"the mouse's back button",
             [this] {
                 QTest::mouseClick(window_.get(), Qt::BackButton, Qt::NoModifier,
                                   QPoint(window_->width() / 2, window_->height() / 2));
             }},
        };
        for (std::size_t index = 0; index < tabs.size(); ++index) {
            const QString tab = QString::fromLatin1(tabs[index]);
            SCOPED_TRACE(tabs[index]);
            click(navigation.arg(index));
            ASSERT_TRUE(waitFor(tab, 8000));
            QTest::qWait(400); // the tab has settled
            QQuickItem* back = shownBackControl(window_->contentItem());
            EXPECT_EQ(back, nullptr) << "a way back is shown: " << (back ? back->objectName().toStdString() : "");
            for (const auto& [how, press] : ways) {
                press();
                QTest::qWait(400);
                EXPECT_TRUE(find(QString::fromLatin1(screen))) << screen << " left after " << how;
                EXPECT_TRUE(find(tab)) << "the tab left after " << how;
                EXPECT_FALSE(find(QStringLiteral("loginScreen"))) << "sign-in shows after " << how;
            }
        }
    }

    void logOut()
    {
        click(QStringLiteral("mainScreen.navigation.3"));
        ASSERT_TRUE(click(QStringLiteral("profile.logout")));
        ASSERT_TRUE(waitFor(QStringLiteral("loginScreen"), 8000));
    }

    // Replays the owner tour from the profile and moves on to the step.
    bool replayTourAtStep(int step)
    {
        if (!click(QStringLiteral("profile.appGuide")) || !waitFor(QStringLiteral("tutorialRoute"), 8000))
            return false;
        for (int next = 0; next < step; ++next) {
            click(QStringLiteral("tutorial.next"));
            QTest::qWait(600); // the slide moves on
        }
        return true;
    }
};

TEST_F(HostNavigation, SigningInLeavesTheSignedInScreenAloneHoweverSignInWasReached)
{
    const std::vector<const char*> ownerTabs{"dashboardScreen", "devicesScreen", "remindersScreen", "profileScreen"};
    const QString mainScreen = QStringLiteral("mainScreen");

    // First start.
    ASSERT_TRUE(signInAsDemoOwner());
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute"), 10000));
    QTest::qWait(600);
    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute")));
    expectEveryTabStays("mainScreen", ownerTabs);

    // After logging out.
    logOut();
    ASSERT_TRUE(signIn(backend::demoOwner, mainScreen));
    expectEveryTabStays("mainScreen", ownerTabs);

    // Sign Up and back, by the page's "Sign In" and by Escape.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "back from Sign Up by Escape" : "back from Sign Up by Sign In");
        logOut();
        ASSERT_TRUE(click(QStringLiteral("signUpButton")));
        ASSERT_TRUE(waitFor(QStringLiteral("registerScreen"), 8000));
        QTest::qWait(400);
        if (byEscape)
            pressKey(Qt::Key_Escape);
        else
            click(QStringLiteral("signInButton"));
        ASSERT_TRUE(waitUntilGone(QStringLiteral("registerScreen")));
        ASSERT_TRUE(signIn(backend::demoOwner, mainScreen));
        expectEveryTabStays("mainScreen", ownerTabs);
    }

    // After a registration.
    logOut();
    ASSERT_TRUE(click(QStringLiteral("signUpButton")));
    ASSERT_TRUE(waitFor(QStringLiteral("registerScreen"), 8000));
    type(QStringLiteral("nameField"), QStringLiteral("Nora Newcomer"));
    type(QStringLiteral("emailField"), QStringLiteral("nora@draviks.test"));
    type(QStringLiteral("passwordField"), QStringLiteral("nora-pass-1"));
    type(QStringLiteral("confirmPasswordField"), QStringLiteral("nora-pass-1"));
    click(QStringLiteral("signUpButton"));
    ASSERT_TRUE(waitUntilGone(QStringLiteral("registerScreen"), 8000));
    const backend::DemoAccount newcomer{"", "Nora Newcomer", "nora@draviks.test", "nora-pass-1", 0};
    ASSERT_TRUE(signIn(newcomer, mainScreen));
    expectEveryTabStays("mainScreen", ownerTabs);

    // The admin console, after logging out.
    logOut();
    ASSERT_TRUE(signIn(backend::demoAdmin, QStringLiteral("adminMainScreen")));
    expectEveryTabStays("adminMainScreen", {"adminDashboard", "adminDevices", "adminUsers", "profileScreen"});
}

TEST_F(HostNavigation, EveryPushedPageLeavesByItsBackControlAndByEscape)
{
    ASSERT_TRUE(signInAsDemoOwner()) << "the main screen did not appear";

    // The owner tour opens by itself over the main screen; Escape leaves it.
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute"), 10000));
    QTest::qWait(600);
    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute")));
    ASSERT_TRUE(waitFor(QStringLiteral("dashboardScreen"), 8000));

    // Narrowed to 800 px, the dashboard's room card keeps inside the window.
    const QSize shown = window_->size();
    window_->resize(800, 600);
    ASSERT_TRUE(testsupport::waitUntilSettled(window_.get()));
    for (const char* part :
         {"dashboard.addRoom", "dashboard.room.room-living", "dashboard.room.room-living.environment"}) {
        QQuickItem* item = waitFor(QString::fromLatin1(part));
        ASSERT_TRUE(item) << part;
        const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_LE(drawn.right(), window_->width()) << part;
        EXPECT_GE(drawn.left(), 0) << part;
    }
    window_->resize(shown);
    ASSERT_TRUE(testsupport::waitUntilSettled(window_.get()));

    leaveBothWays({"dashboard.room.room-living.environment.airQuality", "aqiDetailScreen",
                   "aqiDetailScreen.bar.leading", "dashboardScreen"});

    showTab(1, "devicesScreen");
    for (const PushedPage& pushed : {
             PushedPage{"deviceCard.dev-living-switch.usage", "consumptionPage", "consumption.bar.leading",
                        "devicesScreen"},
             PushedPage{"deviceCard.dev-living-switch.edit", "deviceEditPage", "deviceEdit.bar.leading",
                        "devicesScreen"},
             PushedPage{"devices.add", "addDevicePage", "addDevice.bar.leading", "devicesScreen"},
         })
        leaveBothWays(pushed);
    // The add-device page's own next page.
    if (click(QStringLiteral("devices.add")) && waitFor(QStringLiteral("addDevicePage"), 8000)) {
        leaveBothWays(
            {"addDevice.start", "deviceTypeSelectionPage", "deviceTypeSelection.bar.leading", "addDevicePage"});
        click(QStringLiteral("addDevice.bar.leading"));
        expectBelowIsBack({"", "addDevicePage", "", "devicesScreen"}, "its back control");
    }

    showTab(2, "remindersScreen");
    leaveBothWays({"reminders.add", "addReminderPage", "addReminder.bar.leading", "remindersScreen"});
    click(QStringLiteral("reminders.tabs.1"));
    QTest::qWait(400);
    leaveBothWays({"reminders.add", "addAutomationPage", "addAutomation.bar.leading", "remindersScreen"});

    showTab(3, "profileScreen");
    ASSERT_TRUE(waitFor(QStringLiteral("profile.editProfile"), 8000));
    for (const PushedPage& pushed : {
             PushedPage{"profile.editProfile", "editProfileScreen", "editProfile.bar.leading", "profileScreen"},
             PushedPage{"profile.myUnits", "unitsScreen", "units.bar.leading", "profileScreen"},
         })
        leaveBothWays(pushed);

    // The replayed tour: "Skip" is its visible way out, Escape the other.
    for (const bool byEscape : {false, true}) {
        ASSERT_TRUE(replayTourAtStep(0));
        QTest::qWait(600);
        if (byEscape)
            pressKey(Qt::Key_Escape);
        else
            click(QStringLiteral("tutorial.skip"));
        EXPECT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute")));
        EXPECT_TRUE(waitFor(QStringLiteral("profileScreen"), 8000));
    }

    // Each step's call to action opens a page above the main screen.
    const PushedPage tourPages[] = {
        {"tutorial.cta", "unitsScreen", "units.bar.leading", "profileScreen"},
        {"tutorial.cta", "addDevicePage", "addDevice.bar.leading", "profileScreen"},
        {"tutorial.cta", "devicesScreen", "devices.bar.leading", "profileScreen"},
        {"tutorial.cta", "remindersScreen", "reminders.appBar.leading", "profileScreen"},
    };
    for (int step = 0; step < 4; ++step) {
        const PushedPage& pushed = tourPages[step];
        SCOPED_TRACE(pushed.page);
        for (const bool byEscape : {false, true}) {
            ASSERT_TRUE(replayTourAtStep(step));
            if (!opens(pushed))
                continue;
            QTest::qWait(400);
            if (byEscape)
                pressKey(Qt::Key_Escape);
            else
                click(QString::fromLatin1(pushed.back));
            expectBelowIsBack(pushed, byEscape ? "Escape" : "its back control");
        }
    }
}

} // namespace
