#include "host_fixture.h"

#include <QTest>

// The walk of a mouse user and of a keyboard user through every page that the main screen,
// its tabs, the owner tour and the profile push: each page is left once by its own visible
// back control and once by Escape, and the page below it is back.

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

TEST_F(HostNavigation, EveryPushedPageLeavesByItsBackControlAndByEscape)
{
    ASSERT_TRUE(signInAsDemoOwner()) << "the main screen did not appear";

    // The owner tour opens by itself over the main screen; Escape leaves it.
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute"), 10000));
    QTest::qWait(600);
    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute")));
    ASSERT_TRUE(waitFor(QStringLiteral("dashboardScreen"), 8000));

    leaveBothWays({"dashboard.room.room-living.environment.airQuality", "aqiDetailScreen", "aqiDetailScreen.bar.leading",
                   "dashboardScreen"});

    showTab(1, "devicesScreen");
    for (const PushedPage& pushed : {
             PushedPage{"deviceCard.dev-living-switch.usage", "consumptionPage", "consumption.bar.leading", "devicesScreen"},
             PushedPage{"deviceCard.dev-living-switch.edit", "deviceEditPage", "deviceEdit.bar.leading", "devicesScreen"},
             PushedPage{"devices.add", "addDevicePage", "addDevice.bar.leading", "devicesScreen"},
         })
        leaveBothWays(pushed);
    // The add-device page's own next page.
    if (click(QStringLiteral("devices.add")) && waitFor(QStringLiteral("addDevicePage"), 8000)) {
        leaveBothWays({"addDevice.start", "deviceTypeSelectionPage", "deviceTypeSelection.bar.leading", "addDevicePage"});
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
