/*
 * Tests the page that creates a reminder, opened from the add button of the Actions tab without
 * switching sub-tab. The tests use the devices and rooms from the fixture's SetUp: device listing
 * by room and connection, the gang dialog for the multi-gang switch, single versus multi actions
 * with a delay, the time picker, and failure handling. `createdBodies` keeps only POST bodies,
 * because the same path also serves the reminder list by GET. `acceptCreation` scripts a 201 reply
 * for tests that expect a request to succeed.
 */
#include "actions_screen_test.h"

#include "features/reminders/add_reminder_page_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <nlohmann/json.hpp>

namespace {

using testsupport::RecordedRequest;
using testsupport::ScriptedResponse;

class AddReminderPageTest : public testsupport::ActionsScreenTest {
protected:
    // Opens the tab, then the page from its add button.
    reminders::AddReminderPageState* openPage()
    {
        tab = openTab();
        if (!tab)
            return nullptr;
        click(QStringLiteral("reminders.add"));
        QQuickItem* page = waitFor(QStringLiteral("addReminderPage"));
        // Null if the page never appears or has no state object.
        return page ? page->findChild<reminders::AddReminderPageState*>() : nullptr;
    }

    // The bodies of the creation requests.
    std::vector<nlohmann::json> createdBodies() const
    {
        std::vector<nlohmann::json> bodies;
        for (const RecordedRequest& request : server.requestsTo("/api/reminders")) {
            // GET requests to this path are list loads with no JSON body to parse.
            if (request.method == "POST")
                bodies.push_back(nlohmann::json::parse(request.body));
        }
        return bodies;
    }

    void acceptCreation()
    {
        server.respond("POST", "/api/reminders", ScriptedResponse::json(201, R"({"message":"Reminder created"})"));
    }

    reminders::RemindersScreenState* tab = nullptr;
};

TEST_F(AddReminderPageTest, SavingChecksTheDeviceThenTheName)
{
    acceptCreation();
    reminders::AddReminderPageState* page = openPage();
    ASSERT_TRUE(page);
    // With nothing chosen, the device check fails first. After a device is picked, a name of only
    // spaces fails the name check, and no POST is sent in either case.
    click(QStringLiteral("addReminder.save"));
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Please select a device"); }));
    messenger->clearSnackBars();
    click(QStringLiteral("addReminder.device.dev-purifier"));
    enterText(QStringLiteral("addReminder.name"), QStringLiteral("   "));
    click(QStringLiteral("addReminder.save"));
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Please enter an action name"); }));
    EXPECT_TRUE(createdBodies().empty());
}

TEST_F(AddReminderPageTest, OnlyConnectedNonSensorDevicesOfTheChosenRoomAreListed)
{
    reminders::AddReminderPageState* page = openPage();
    ASSERT_TRUE(page);
    // Before a room is chosen, devices of every room are listed; the unconnected fan and the
    // sensor never are.
    EXPECT_TRUE(waitFor(QStringLiteral("addReminder.device.dev-switch")));
    EXPECT_TRUE(find(QStringLiteral("addReminder.device.dev-purifier")));
    EXPECT_FALSE(find(QStringLiteral("addReminder.device.dev-sensor")));
    EXPECT_FALSE(find(QStringLiteral("addReminder.device.dev-fan"))); // not connected

    page->selectDevice(QStringLiteral("dev-purifier"));
    page->selectRoom(QStringLiteral("room-living"));
    // Choosing a room drops the bedroom purifier that was selected, so the hint falls back to its
    // default.
    EXPECT_EQ(page->nameHint(), QStringLiteral("e.g., Turn off charger")); // the room change cleared the device
    EXPECT_FALSE(find(QStringLiteral("addReminder.device.dev-purifier")));

    // A room with only a sensor and a device that is not connected.
    devicesJson = R"({"devices":[{"id":"s","type":"nimbrel","room_id":"room-living","is_connected":true},
                                 {"id":"f","type":"orvane","room_id":"room-living","is_connected":false}]})";
    // Resetting the stack makes the next open fetch the device list again and get the replaced
    // `devicesJson`.
    resetStack();
    page = openPage();
    ASSERT_TRUE(page);
    page->selectRoom(QStringLiteral("room-living"));
    // The only connected device is a sensor, so the room shows its empty-state item.
    EXPECT_TRUE(waitFor(QStringLiteral("addReminder.noDevices")));
}

TEST_F(AddReminderPageTest, TheGangDialogKeepsTheOrderOfCheckingAndASingleSwitchIsSent)
{
    acceptCreation();
    reminders::AddReminderPageState* page = openPage();
    ASSERT_TRUE(page);
    click(QStringLiteral("addReminder.device.dev-switch"));
    ASSERT_TRUE(waitFor(QStringLiteral("gangDialog")));
    EXPECT_TRUE(waitFor(QStringLiteral("gangDialog.all"))->findChild<QQuickItem*>() != nullptr);
    // The unnamed second gang (index 1) is titled by its one-based position.
    EXPECT_EQ(waitFor(QStringLiteral("gangDialog.gang.1"))->property("title"), QStringLiteral("Gang 2"));
    // Gangs are checked as 2 then 0, and the body keeps that order as [2, 0] instead of sorting
    // it.
    click(QStringLiteral("gangDialog.gang.2.check"));
    click(QStringLiteral("gangDialog.gang.0.check"));
    click(QStringLiteral("gangDialog.done"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    // Two checked gangs give "2 gangs", and the hint uses the same text.
    EXPECT_EQ(textOf(QStringLiteral("addReminder.device.dev-switch.gangsText")), QStringLiteral("2 gangs"));
    EXPECT_EQ(page->nameHint(), QStringLiteral("Turn on 2 gangs"));

    click(QStringLiteral("addReminder.action.1")); // "Turn Off"
    enterText(QStringLiteral("addReminder.name"), QStringLiteral("Lights off"));
    // Counted before saving so the reload after creation can be detected.
    const std::size_t before = server.requestsTo("/api/automations").size();
    click(QStringLiteral("addReminder.save"));
    ASSERT_TRUE(waitUntil([&] { return createdBodies().size() == 1; }));
    const nlohmann::json body = createdBodies().at(0);
    EXPECT_EQ(body.at("device_id"), "dev-switch");
    EXPECT_EQ(body.at("gang_index"), nlohmann::json::array({2, 0}));
    EXPECT_EQ(body.at("action"), "off");
    EXPECT_EQ(body.at("name"), "Lights off");
    EXPECT_EQ(body.at("is_multi_action"), false);
    // A single action sends `is_multi_action` false and no delay key at all.
    EXPECT_FALSE(body.contains("delay_duration_minutes"));

    // The page closes, the tab reloads and the message shows.
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("addReminderPage")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Action created successfully!"); }));
    EXPECT_TRUE(waitForReload(tab, before));
    // Only the tab remains on the navigation stack after the page closes.
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(AddReminderPageTest, TappingTheSwitchAgainClearsItsGangsAndCancelKeepsThemCleared)
{
    reminders::AddReminderPageState* page = openPage();
    ASSERT_TRUE(page);
    click(QStringLiteral("addReminder.device.dev-switch"));
    click(waitFor(QStringLiteral("gangDialog.gang.1.check")));
    click(QStringLiteral("gangDialog.done"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    // With only one gang checked, its title is shown instead of a count.
    EXPECT_EQ(textOf(QStringLiteral("addReminder.device.dev-switch.gangsText")), QStringLiteral("Gang 2"));

    click(QStringLiteral("addReminder.device.dev-switch"));
    ASSERT_TRUE(waitFor(QStringLiteral("gangDialog")));
    auto* dialog = waitFor(QStringLiteral("gangDialog"));
    // Tapping the already selected switch opens the dialog with its selection reset to all gangs.
    auto* selection = dialog->property("selection").value<QObject*>();
    ASSERT_TRUE(selection);
    EXPECT_TRUE(selection->property("allGangs").toBool());
    click(QStringLiteral("gangDialog.gang.0.check"));
    // Cancelling discards the new check, so the gang row disappears and the hint goes back to the
    // device name.
    click(QStringLiteral("gangDialog.cancel"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    EXPECT_EQ(find(QStringLiteral("addReminder.device.dev-switch.gangs")), nullptr);
    EXPECT_EQ(page->nameHint(), QStringLiteral("Turn on Living switch"));
}

TEST_F(AddReminderPageTest, AnotherLinesDeviceWithGangsOpensNoDialogAndAnOnThenOffActionStartsWithOn)
{
    acceptCreation();
    reminders::AddReminderPageState* page = openPage();
    ASSERT_TRUE(page);
    click(QStringLiteral("addReminder.device.dev-purifier"));
    // Gives a gang dialog time to appear, although the purifier carries gang data.
    QTest::qWait(200);
    EXPECT_FALSE(messenger->hasModal());

    click(QStringLiteral("addReminder.action.1")); // "Turn Off"
    // Choosing Multi after Turn Off resets the action to "on", because a multi action starts with
    // on.
    click(QStringLiteral("addReminder.type.1"));   // "Multi"
    EXPECT_EQ(page->action(), QStringLiteral("on"));
    EXPECT_EQ(textOf(QStringLiteral("addReminder.timeCaption")), QStringLiteral("Turn ON at this time"));
    // The delay starts at 10 minutes; picking 180 shows "3h 0m" and sends 180.
    EXPECT_EQ(textOf(QStringLiteral("addReminder.delay")), QStringLiteral("10m"));
    click(QStringLiteral("addReminder.delay"));
    click(waitFor(QStringLiteral("delayDialog.choice.180")));
    EXPECT_TRUE(waitUntil([&] { return textOf(QStringLiteral("addReminder.delay")) == QStringLiteral("3h 0m"); }));
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));

    enterText(QStringLiteral("addReminder.name"), QStringLiteral("Air the room"));
    click(QStringLiteral("addReminder.save"));
    ASSERT_TRUE(waitUntil([&] { return createdBodies().size() == 1; }));
    const nlohmann::json body = createdBodies().at(0);
    EXPECT_EQ(body.at("action"), "on");
    EXPECT_EQ(body.at("is_multi_action"), true);
    EXPECT_EQ(body.at("delay_duration_minutes"), 180);
    // No gang was chosen, so an empty array is sent rather than null.
    EXPECT_EQ(body.at("gang_index"), nlohmann::json::array());

    // Back to "Single": "Turn On" is the selected action.
    resetStack();
    page = openPage();
    ASSERT_TRUE(page);
    page->setAction(QStringLiteral("off"));
    page->setActionType(QStringLiteral("multiAction"));
    // Going back to Single also leaves "on" selected, even after "off" was set first.
    page->setActionType(QStringLiteral("single"));
    EXPECT_EQ(page->action(), QStringLiteral("on"));
}

TEST_F(AddReminderPageTest, TheTimePickerSetsTheTimeThatIsSentForTheNextOccurrence)
{
    acceptCreation();
    reminders::AddReminderPageState* page = openPage();
    ASSERT_TRUE(page);
    click(QStringLiteral("addReminder.time"));
    ASSERT_TRUE(waitUntil([&] { return messenger->hasModal(); }));
    const QTime chosen = QTime::currentTime().addSecs(2 * 3600);
    // The picker is closed with an "HH:mm" string as its result, so seconds are dropped from the
    // chosen time.
    messenger->closeTopModal(QTime(chosen.hour(), chosen.minute()).toString(QStringLiteral("HH:mm")));
    EXPECT_TRUE(waitUntil([&] { return page->timeOfDay().hour() == chosen.hour(); }));
    EXPECT_EQ(page->timeOfDay().minute(), chosen.minute());
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));

    click(QStringLiteral("addReminder.device.dev-purifier"));
    enterText(QStringLiteral("addReminder.name"), QStringLiteral("Later"));
    click(QStringLiteral("addReminder.save"));
    ASSERT_TRUE(waitUntil([&] { return createdBodies().size() == 1; }));
    const QDateTime sent = QDateTime::fromString(
        QString::fromStdString(createdBodies().at(0).at("scheduled_time").get<std::string>()), Qt::ISODateWithMs);
    ASSERT_TRUE(sent.isValid());
    QDateTime sentUtc = sent;
    // The sent time has no zone and is read as UTC, as in the fixture's list times.
    sentUtc.setTimeSpec(Qt::UTC);
    const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(sentUtc);
    EXPECT_GT(ahead, 0);
    // The time is two hours ahead, so the next occurrence must fall after now and within a day,
    // even if it crosses midnight.
    EXPECT_LE(ahead, 24 * 3600);
    EXPECT_EQ(sentUtc.toLocalTime().time(), QTime(chosen.hour(), chosen.minute()));
}

TEST_F(AddReminderPageTest, ARefusedCreationKeepsThePageOpenWithItsChoices)
{
    // Every creation attempt in this test gets a 500 with an empty body.
    server.respond("POST", "/api/reminders", ScriptedResponse::json(500, "{}"));
    reminders::AddReminderPageState* page = openPage();
    ASSERT_TRUE(page);
    click(QStringLiteral("addReminder.device.dev-purifier"));
    enterText(QStringLiteral("addReminder.name"), QStringLiteral("Try"));
    click(QStringLiteral("addReminder.save"));
    EXPECT_TRUE(waitUntil([&] {
        return snackBarText() ==
               QStringLiteral("Failed to create action: An unexpected error occurred. Please try again.");
    }));
    // Unlike the failed automation, this failure snack bar has its own background colour.
    EXPECT_TRUE(messenger->currentSnackBar()->backgroundColor.isValid());
    EXPECT_TRUE(find(QStringLiteral("addReminderPage")));
    // The device choice and the typed name survive the failure.
    EXPECT_EQ(page->nameHint(), QStringLiteral("Turn on Bedroom purifier"));
    EXPECT_EQ(page->actionName(), QStringLiteral("Try"));
}

} // namespace
