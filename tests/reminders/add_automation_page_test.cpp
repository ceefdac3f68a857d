/*
 * Tests the page that creates an automation, reached from the add button on sub-tab 1 of the
 * Actions tab. SetUp replaces the inherited device list with sensor, fan, lamp and TV devices
 * before anything is loaded. `openPage` opens the tab, switches sub-tab and presses add, and keeps
 * the tab state in `tab` for reload checks. The tests drive the form through the page state and
 * through clicks and text entry on named items, then inspect the create button, the snack bar and
 * the JSON bodies posted to the automation path.
 */
#include "actions_screen_test.h"

#include "features/reminders/add_automation_page_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <nlohmann/json.hpp>

namespace {

using testsupport::RecordedRequest;
using testsupport::ScriptedResponse;

class AddAutomationPageTest : public testsupport::ActionsScreenTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that its handlers exist. Replacing `devicesJson` afterwards
        // works because the device handler reads the member on each request.
        ActionsScreenTest::SetUp();
        // A sensor in the living room with a fan that is not connected and a lamp named with
        // "ac" inside a word; the bedroom has no sensor.
        devicesJson = R"({"devices":[
            {"id":"dev-sensor","name":"Living sensor","type":"nimbrel","room_id":"room-living","is_connected":true},
            {"id":"dev-fan","name":"Ceiling","type":"fan","room_id":"room-living","is_connected":false},
            {"id":"dev-lamp","name":"Backyard lamp","type":"orvane","room_id":"room-living","is_connected":true},
            {"id":"dev-tv","name":"TV","type":"orvane","room_id":"room-living","is_connected":true},
            {"id":"dev-bed-fan","name":"Bed fan","type":"fan","room_id":"room-bed","is_connected":true}]})";
    }

    reminders::AddAutomationPageState* openPage()
    {
        tab = openTab();
        if (!tab)
            return nullptr;
        if (!selectSubTab(tab, 1))
            return nullptr;
        click(QStringLiteral("reminders.add"));
        QQuickItem* page = waitFor(QStringLiteral("addAutomationPage"));
        // Null if the page item never appears or has no state object.
        return page ? page->findChild<reminders::AddAutomationPageState*>() : nullptr;
    }

    std::vector<nlohmann::json> createdBodies() const
    {
        std::vector<nlohmann::json> bodies;
        // Parses each recorded request body on this path; a body that is not JSON makes `parse`
        // throw.
        for (const RecordedRequest& request : server.requestsTo("/api/automation"))
            bodies.push_back(nlohmann::json::parse(request.body));
        return bodies;
    }

    bool createEnabled() { return waitFor(QStringLiteral("addAutomation.create"))->isEnabled(); }

    // Each entry is a map, and only its "label" value is kept, in entry order.
    QStringList entryLabels(const QVariantList& entries)
    {
        QStringList labels;
        for (const QVariant& entry : entries)
            labels.append(entry.toMap().value(QStringLiteral("label")).toString());
        return labels;
    }

    reminders::RemindersScreenState* tab = nullptr;
};

TEST_F(AddAutomationPageTest, OffersRoomsWithASensorAndTheirAirConditionersAndFans)
{
    reminders::AddAutomationPageState* page = openPage();
    ASSERT_TRUE(page);
    // Only the living room has the nimbrel-type device, so the bedroom is not offered.
    EXPECT_EQ(entryLabels(page->roomEntries()), QStringList({"Living Room"}));
    EXPECT_TRUE(waitFor(QStringLiteral("addAutomation.noDevices"))); // no room chosen yet
    page->selectRoom(QStringLiteral("room-living"));
    // The list keeps the unconnected fan and the lamp whose name has "ac" inside "Backyard", and
    // leaves out the TV and the sensor itself.
    EXPECT_EQ(entryLabels(page->deviceEntries()), QStringList({"Ceiling", "Backyard lamp"}));
    EXPECT_TRUE(waitFor(QStringLiteral("addAutomation.device")));
}

TEST_F(AddAutomationPageTest, WithoutASensorRoomBothBoxesShowAndNothingCanBeCreated)
{
    // The only device is a bedroom fan, so no room qualifies and no device list can be filled.
    devicesJson = R"({"devices":[{"id":"dev-bed-fan","name":"Bed fan","type":"fan","room_id":"room-bed"}]})";
    reminders::AddAutomationPageState* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(
        textOf(QStringLiteral("addAutomation.noRooms.text")).startsWith(QStringLiteral("No rooms with Nimbrel")));
    EXPECT_TRUE(waitFor(QStringLiteral("addAutomation.noDevices")));
    enterText(QStringLiteral("addAutomation.name"), QStringLiteral("Cool"));
    // A name alone does not complete the form.
    EXPECT_FALSE(createEnabled());
}

TEST_F(AddAutomationPageTest, CreateIsEnabledOnlyWhileTheFormIsCompleteAndTheTriggerClearsTheChoices)
{
    reminders::AddAutomationPageState* page = openPage();
    ASSERT_TRUE(page);
    page->selectRoom(QStringLiteral("room-living"));
    page->selectDevice(QStringLiteral("dev-fan"));
    // Room and device are set but the name is empty, so create stays disabled.
    EXPECT_FALSE(createEnabled());
    enterText(QStringLiteral("addAutomation.name"), QStringLiteral("C"));
    // One character is enough for a valid name.
    EXPECT_TRUE(waitUntil([&] { return createEnabled(); }));
    enterText(QStringLiteral("addAutomation.name"), QStringLiteral(""));
    EXPECT_TRUE(waitUntil([&] { return !createEnabled(); }));
    enterText(QStringLiteral("addAutomation.name"), QStringLiteral("Cool down"));
    EXPECT_TRUE(waitUntil([&] { return createEnabled(); }));

    enterText(QStringLiteral("addAutomation.threshold"), QStringLiteral("26"));
    page->setCondition(QStringLiteral("below"));
    // Switching the trigger to humidity clears the room and device, so create turns off again even
    // though the name is still set.
    click(QStringLiteral("addAutomation.trigger.humidity"));
    EXPECT_TRUE(waitUntil([&] { return !createEnabled(); }));
    EXPECT_EQ(page->selectedRoom(), QString());
    EXPECT_EQ(page->selectedDevice(), QString());
    EXPECT_EQ(page->nameHint(), QStringLiteral("e.g., Dehumidify room"));
    EXPECT_EQ(waitFor(QStringLiteral("addAutomation.threshold"))->property("suffix"), QStringLiteral("%"));
    // The condition, threshold and action stay.
    EXPECT_EQ(page->condition(), QStringLiteral("below"));
    EXPECT_EQ(page->thresholdText(), QStringLiteral("26"));
}

TEST_F(AddAutomationPageTest, CreatesTheRuleClosesThePageAndReloadsTheTab)
{
    server.respond("POST", "/api/automation",
                   ScriptedResponse::json(201, R"({"automation_id":"a-new","message":"Automation created"})"));
    reminders::AddAutomationPageState* page = openPage();
    ASSERT_TRUE(page);
    // The surrounding spaces are expected to be trimmed from the sent name.
    enterText(QStringLiteral("addAutomation.name"), QStringLiteral("  Cool down  "));
    page->selectRoom(QStringLiteral("room-living"));
    page->selectDevice(QStringLiteral("dev-lamp"));
    page->setActionType(QStringLiteral("set_temperature"));
    enterText(QStringLiteral("addAutomation.threshold"), QStringLiteral("27.5"));
    // Taken before the click so `waitForReload` can tell the reload request from earlier list
    // requests.
    const std::size_t before = server.requestsTo("/api/automations").size();
    click(QStringLiteral("addAutomation.create"));
    ASSERT_TRUE(waitUntil([&] { return createdBodies().size() == 1; }));
    const nlohmann::json body = createdBodies().at(0);
    EXPECT_EQ(body.at("name"), "Cool down");
    EXPECT_EQ(body.at("source_device_id"), "dev-lamp");
    // Sensor type and condition were never changed, so they show the page's defaults. The
    // threshold text "27.5" is sent as a number.
    EXPECT_EQ(body.at("sensor_type"), "temperature");
    EXPECT_EQ(body.at("condition"), "above");
    EXPECT_EQ(body.at("threshold"), 27.5);
    EXPECT_EQ(body.at("enabled"), true);
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("addAutomationPage")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Automation created successfully!"); }));
    EXPECT_TRUE(waitForReload(tab, before));
}

TEST_F(AddAutomationPageTest, AnEmptyThresholdIsSentAsNoneAndLettersFailWithoutARequest)
{
    server.respond("POST", "/api/automation", ScriptedResponse::json(201, R"({"automation_id":"a-new"})"));
    reminders::AddAutomationPageState* page = openPage();
    ASSERT_TRUE(page);
    enterText(QStringLiteral("addAutomation.name"), QStringLiteral("Cool"));
    page->selectRoom(QStringLiteral("room-living"));
    page->selectDevice(QStringLiteral("dev-fan"));
    // A non-numeric threshold fails on the page itself: the snack bar shows a failure, no request
    // is recorded and the page stays open.
    enterText(QStringLiteral("addAutomation.threshold"), QStringLiteral("warm"));
    click(QStringLiteral("addAutomation.create"));
    EXPECT_TRUE(waitUntil([&] { return snackBarText().startsWith(QStringLiteral("Failed to create automation: ")); }));
    EXPECT_TRUE(createdBodies().empty());
    EXPECT_TRUE(find(QStringLiteral("addAutomationPage")));

    // Removes the first failure message before the retry.
    messenger->clearSnackBars();
    enterText(QStringLiteral("addAutomation.threshold"), QStringLiteral(""));
    click(QStringLiteral("addAutomation.create"));
    ASSERT_TRUE(waitUntil([&] { return createdBodies().size() == 1; }));
    // An empty threshold is sent as JSON null, not as 0, and the request goes through.
    EXPECT_TRUE(createdBodies().at(0).at("threshold").is_null());
}

TEST_F(AddAutomationPageTest, RefusedCreationsSayWhyAndKeepThePage)
{
    struct Case {
        int status;
        QString message;
    };
    // Server errors 500 and 400 with an empty body both give the same message.
    const std::vector<Case> cases{
        {500, QStringLiteral("Failed to create automation: Failed to create automation")},
        {400, QStringLiteral("Failed to create automation: Failed to create automation")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.respond("POST", "/api/automation", ScriptedResponse::json(c.status, "{}"));
        reminders::AddAutomationPageState* page = openPage();
        ASSERT_TRUE(page);
        enterText(QStringLiteral("addAutomation.name"), QStringLiteral("Cool"));
        page->selectRoom(QStringLiteral("room-living"));
        page->selectDevice(QStringLiteral("dev-fan"));
        click(QStringLiteral("addAutomation.create"));
        EXPECT_TRUE(waitUntil([&] { return snackBarText() == c.message; }));
        // A failed automation uses the default snack bar colour, unlike the failed reminder in the
        // other suite.
        EXPECT_FALSE(messenger->currentSnackBar()->backgroundColor.isValid());
        EXPECT_TRUE(find(QStringLiteral("addAutomationPage")));
        EXPECT_EQ(page->selectedDevice(), QStringLiteral("dev-fan"));
        // Clears the navigation stack so that the next case opens a fresh tab and page.
        resetStack();
    }
}

} // namespace
