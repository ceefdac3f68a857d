/*
 * The fixture widens the window and serves four reminders and three automations with a spread of
 * statuses. Each test drives the tab into one state, waits for the view that proves it is drawn,
 * and saves a picture through grab. The theme starts dark, and useLightTheme switches it once, so
 * pictures taken after that call are light. Tests that need other data overwrite what SetUp served
 * before opening the tab.
 */
#include "actions_screen_test.h"

#include "core/bloc/theme_bloc.h"
#include "features/reminders/add_automation_page_state.h"
#include "material/navigation/messenger.h"

// Pictures of the Actions tab, its sheet and both creating pages in build/screens/, in the
// dark theme and, for the lists, the light one. Each also checks that its view comes up.
namespace {

class RemindersPictures : public testsupport::ActionsScreenTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp so that setup already works with the larger window.
        windowSize = QSize(1000, 900);
        ActionsScreenTest::SetUp();
        // Offsets are seconds from now: three hours ahead, half an hour past, twenty hours past
        // and fifty hours ahead. Two of the reminders carry gang lists.
        serveReminders("[" + reminderJson("r1", "Evening lights", "scheduled", "dev-switch", 3 * 3600, "[0]") + "," +
                       reminderJson("r2", "Charger off", "scheduled", "dev-purifier", -1800) + "," +
                       reminderJson("r3", "Morning lamp", "executed", "dev-switch", -20 * 3600, "[0,2]") + "," +
                       reminderJson("r4", "Fan for guests", "failed", "dev-switch", 50 * 3600) + "]");
        // Two automations name an explicit action, and a3 sits in room-gone.
        serveAutomations(R"({"automations":[)" +
                         automationJson("a1", "Cool down living room", "active", "room-living") + "," +
                         automationJson("a2", "Air the bedroom", "paused", "room-bed", "turn_off") + "," +
                         automationJson("a3", "Old rule", "disabled", "room-gone", "set_temperature") + "]}");
    }

    // The event toggles, so a second call would bring the dark theme back.
    void useLightTheme() { providers->read<core::ThemeBloc>().add(core::ToggleTheme{}); }
};

TEST_F(RemindersPictures, Lists)
{
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    // Waiting for the fourth card means every served reminder is laid out before the picture.
    ASSERT_TRUE(waitFor(QStringLiteral("reminders.card.3")));
    grab(QStringLiteral("actions-reminders-dark.png"));
    selectSubTab(state, 1);
    ASSERT_TRUE(waitFor(QStringLiteral("automations.card.2")));
    grab(QStringLiteral("actions-automations-dark.png"));
    // The theme is switched while automations are shown; returning to reminders then gives the
    // light picture of both lists.
    useLightTheme();
    grab(QStringLiteral("actions-automations-light.png"));
    selectSubTab(state, 0);
    grab(QStringLiteral("actions-reminders-light.png"));
}

TEST_F(RemindersPictures, EmptyAndNoMatch)
{
    // The empty list is served in object form, unlike the bare array from SetUp, and the tab still
    // reaches its empty view.
    serveReminders(R"({"reminders":[]})");
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor(QStringLiteral("reminders.empty")));
    grab(QStringLiteral("actions-reminders-empty.png"));
    selectSubTab(state, 1);
    click(QStringLiteral("reminders.filter"));
    // None of the served automations matches the motion chip, as the noMatch view this test waits
    // for shows.
    click(waitFor(QStringLiteral("filterSheet.chip.triggerType.motion")));
    click(QStringLiteral("filterSheet.done"));
    ASSERT_TRUE(waitFor(QStringLiteral("automations.noMatch")));
    grab(QStringLiteral("actions-automations-nomatch.png"));
}

TEST_F(RemindersPictures, Sheets)
{
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    click(QStringLiteral("reminders.filter"));
    // A chip is tapped first so the picture shows a selection.
    click(waitFor(QStringLiteral("filterSheet.chip.status.scheduled")));
    grab(QStringLiteral("actions-reminder-sheet.png"));
    click(QStringLiteral("filterSheet.close"));
    // Waiting for no modal ensures the first sheet is gone before the second opens.
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    selectSubTab(state, 1);
    click(QStringLiteral("reminders.filter"));
    ASSERT_TRUE(waitFor(QStringLiteral("filterSheet.chip.room.all")));
    useLightTheme();
    grab(QStringLiteral("actions-automation-sheet-light.png"));
}

TEST_F(RemindersPictures, AddReminderPage)
{
    ASSERT_TRUE(openTab());
    click(QStringLiteral("reminders.add"));
    ASSERT_TRUE(waitFor(QStringLiteral("addReminderPage")));
    click(QStringLiteral("addReminder.device.dev-switch"));
    ASSERT_TRUE(waitFor(QStringLiteral("gangDialog")));
    click(QStringLiteral("gangDialog.gang.2.check"));
    grab(QStringLiteral("add-reminder-gangs.png"));
    click(QStringLiteral("gangDialog.done"));
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    grab(QStringLiteral("add-reminder-single.png"));
    click(QStringLiteral("addReminder.type.1"));
    useLightTheme();
    grab(QStringLiteral("add-reminder-multi-light.png"));
}

TEST_F(RemindersPictures, AddAutomationPage)
{
    // Assigned before openTab so this device list, a sensor and a fan in room-living, is the one
    // the tab loads.
    devicesJson = R"({"devices":[
        {"id":"dev-sensor","name":"Living sensor","type":"nimbrel","room_id":"room-living","is_connected":true},
        {"id":"dev-fan","name":"Ceiling fan","type":"fan","room_id":"room-living","is_connected":true}]})";
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    selectSubTab(state, 1);
    click(QStringLiteral("reminders.add"));
    ASSERT_TRUE(waitFor(QStringLiteral("addAutomationPage")));
    grab(QStringLiteral("add-automation-empty.png"));
    auto* page = waitFor(QStringLiteral("addAutomationPage"))->findChild<reminders::AddAutomationPageState*>();
    ASSERT_TRUE(page);
    enterText(QStringLiteral("addAutomation.name"), QStringLiteral("Cool down"));
    // Room and device are set on the page state directly, skipping the pickers.
    page->selectRoom(QStringLiteral("room-living"));
    page->selectDevice(QStringLiteral("dev-fan"));
    enterText(QStringLiteral("addAutomation.threshold"), QStringLiteral("26"));
    useLightTheme();
    grab(QStringLiteral("add-automation-filled-light.png"));
}

} // namespace
