/*
 * Tests the device edit page against a scripted server that serves rooms and accepts PUT and
 * DELETE on device sw. openEdit pushes the page for a device parsed from JSON and waits until the
 * room options hold more than the no-room entry, so a room can then be chosen. putBodies gathers
 * every PUT body sent so far, in order. A save sends the name and gangs in one PUT. A room change,
 * or clearing a room that is no longer served, goes in a second PUT, so tests that touch the room
 * wait for two bodies. The last tests go through the devices tab to check when it reloads around
 * the edit page.
 */
#include "devices_fixture.h"
#include "quick_items.h"

#include "features/devices/device_edit_page_state.h"
#include "features/devices/device_variant.h"
#include "features/devices/devices_screen_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

using testsupport::ScriptedResponse;
using Json = nlohmann::ordered_json;

// The light gang's name and type carry spaces to show trimming. The fan gang has a FAN endpoint
// and a null datapoint. The spare gang has neither a load nor supported types.
const std::string kSwitchJson = R"({"id":"sw","name":"Living Switch","type":"orvane","is_connected":true,
  "room_id":"r1","room_name":"Living Room",
  "status":{"gangs":[
    {"name":" Light ","state":"on","connected_to":"light","supported_types":[" Light "],"datapoint_id":7},
    {"name":"Fan","state":"off","endpoints":["FAN"],"supported_types":["fan"],"datapoint_id":null},
    {"name":"Spare","state":"off"}]}})";

// Parses with ordered_json, so the device is built from the fields in the order they are written.
core::Device deviceFrom(const std::string& json) { return core::Device::fromJson(Json::parse(json)); }

class DeviceEditPageTest : public testsupport::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // Every test starts with two rooms and a successful PUT. Tests that need other answers
        // replace these after SetUp.
        serveRooms(R"([{"id":"r1","name":"Living Room"},{"id":"r2","name":"Kitchen"}])");
        server.respond("PUT", "/api/devices/sw", ScriptedResponse::json(200, R"({"success":true})"));
    }

    devices::DeviceEditPageState* openEdit(const core::Device& device)
    {
        QQuickItem* page = showPage(QStringLiteral("qrc:/Draviks/Devices/DeviceEditPage.qml"),
                                    {{QStringLiteral("device"), QVariant::fromValue(device)}});
        if (!page)
            return nullptr;
        auto* state = page->findChild<devices::DeviceEditPageState*>();
        // Waiting for more than one option skips the moment before the rooms load, when only the
        // no-room entry is present.
        if (!state || !waitUntil([&] { return state->roomOptions().size() > 1; }))
            return nullptr;
        return state;
    }

    // Keeps only PUT requests, because DELETE goes to the same path.
    std::vector<Json> putBodies()
    {
        std::vector<Json> bodies;
        for (const auto& request : server.requestsTo("/api/devices/sw"))
            if (request.method == "PUT")
                bodies.push_back(Json::parse(request.body));
        return bodies;
    }
};

TEST_F(DeviceEditPageTest, SavingASwitchSendsTrimmedNamesLoadsAndDatapoints)
{
    auto* state = openEdit(deviceFrom(kSwitchJson));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->title(), QStringLiteral("Edit Living Switch"));
    EXPECT_EQ(state->infoLine(), QStringLiteral("Living Room • Online"));
    EXPECT_EQ(state->shownRoom(), QStringLiteral("r1"));
    const QVariantMap fan = state->gangs().at(1).toMap();
    EXPECT_TRUE(fan.value("fanEndpoint").toBool());
    EXPECT_EQ(fan.value("kindLabel"), QStringLiteral("Fan"));
    ASSERT_TRUE(waitFor("deviceEdit.gang.1.pick"));
    // The fan gang's load picker is disabled.
    EXPECT_FALSE(find("deviceEdit.gang.1.pick")->isEnabled());
    EXPECT_EQ(state->gangs().at(2).toMap().value("kindChosen").toBool(), false);
    grab(QStringLiteral("devices-edit.png"));

    // The name gets surrounding spaces and gang 2 is renamed, so trimming is checked on both the
    // device name and a gang name.
    state->setProperty("name", QStringLiteral("  Lounge Switch "));
    state->setGangName(2, QStringLiteral(" Heater "));
    state->saveChanges();
    ASSERT_TRUE(waitUntil([&] { return putBodies().size() == 1; }));
    const Json body = putBodies().at(0);
    // ordered_json keeps the key order of the sent body, so the check requires name to come first.
    EXPECT_EQ(body.begin().key(), "name");
    EXPECT_EQ(body["name"], "Lounge Switch");
    ASSERT_EQ(body["gangs"].size(), 3u);
    EXPECT_EQ(body["gangs"][0]["name"], "Light");
    EXPECT_EQ(body["gangs"][0]["connected_to"], "light");
    EXPECT_EQ(body["gangs"][0]["datapoint_id"], 7);
    // Gang 1 has no connected_to in its input, yet it is sent as fan, which matches its fan
    // endpoint. Its null datapoint is left out rather than sent as null.
    EXPECT_EQ(body["gangs"][1]["connected_to"], "fan");
    EXPECT_FALSE(body["gangs"][1].contains("datapoint_id"));
    EXPECT_EQ(body["gangs"][2]["name"], "Heater");
    // Gang 2 never had a load chosen, so connected_to is absent rather than empty.
    EXPECT_FALSE(body["gangs"][2].contains("connected_to"));
    EXPECT_EQ(body["gangs"][0]["state"], "on");
}

TEST_F(DeviceEditPageTest, TheLoadKindPickerOffersThreeLightsForLight)
{
    auto* state = openEdit(deviceFrom(kSwitchJson));
    ASSERT_TRUE(state);
    // Opening the picker for the Light gang offers the lamp, light and lightbulb kinds.
    state->showDeviceSelectionMenu(0);
    ASSERT_TRUE(waitFor("loadKindSheet.option.lamp"));
    EXPECT_TRUE(find("loadKindSheet.option.light"));
    // The haptics are cleared so that only the choice made by the click below is counted.
    haptics.clear();
    click("loadKindSheet.option.lightbulb");
    ASSERT_TRUE(
        waitUntil([&] { return state->gangs().at(0).toMap().value("kindLabel") == QStringLiteral("Lightbulb"); }));
    EXPECT_EQ(haptics, QList{platform::Haptics::Kind::selectionClick});
    state->saveChanges();
    ASSERT_TRUE(waitUntil([&] { return putBodies().size() == 1; }));
    // The save sends the chosen kind's lowercase name.
    EXPECT_EQ(putBodies().at(0)["gangs"][0]["connected_to"], "lightbulb");
}

TEST_F(DeviceEditPageTest, AGangWithoutSupportedTypesSaysSo)
{
    auto* state = openEdit(deviceFrom(kSwitchJson));
    ASSERT_TRUE(state);
    // Gang 3 has no supported types, so no menu opens. Instead a snack bar names the gang counting
    // from one, and the modal count stays at zero.
    state->showDeviceSelectionMenu(2);
    EXPECT_EQ(snackBarText(), QStringLiteral("No supported device types available for Gang 3"));
    EXPECT_EQ(messenger->modalCount(), 0);
}

TEST_F(DeviceEditPageTest, ARoomThatIsGoneShowsNoRoomAndSavingRemovesIt)
{
    auto* state =
        openEdit(deviceFrom(R"({"id":"sw","name":"Lamp","type":"light","room_id":"gone","battery_level":0})"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->shownRoom(), QString());
    EXPECT_TRUE(state->batteryLine().isEmpty());
    EXPECT_FALSE(find("deviceEdit.battery"));
    state->saveChanges();
    // The save first sends the name alone, then a second PUT with a null room_id that clears the
    // unknown room.
    ASSERT_TRUE(waitUntil([&] { return putBodies().size() == 2; }));
    EXPECT_EQ(putBodies().at(0), Json::parse(R"({"name":"Lamp"})"));
    EXPECT_TRUE(putBodies().at(1)["room_id"].is_null());
}

TEST_F(DeviceEditPageTest, ChoosingARoomAssignsIt)
{
    auto* state = openEdit(deviceFrom(R"({"id":"sw","name":"Lamp","type":"light","battery_level":80})"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->batteryLine(), QStringLiteral("Battery: 80%"));
    // Choosing r2 makes the second PUT carry r2 as room_id.
    state->chooseRoom(QStringLiteral("r2"));
    state->saveChanges();
    ASSERT_TRUE(waitUntil([&] { return putBodies().size() == 2; }));
    EXPECT_EQ(putBodies().at(1)["room_id"], "r2");
}

// At a thousand rooms the page makes no entry of its room choice until the menu opens, and
// then only the ones it shows; a click on the field opens it on the chosen room and a click
// on another room chooses that one.
TEST_F(DeviceEditPageTest, TheRoomChoiceMakesItsEntriesOnlyAsTheMenuShowsThem)
{
    // There are a thousand rooms plus the no-room entry at the front, so there are 1001 options.
    // Entry n of the menu holds option n, which puts room r500 at entry 501.
    serveRooms(testsupport::numberedRooms(1000, "r"));
    auto* state = openEdit(deviceFrom(R"({"id":"sw","name":"Lamp","type":"light","room_id":"r500"})"));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->roomOptions().size(), 1001);
    QTest::qWait(100);
    const QString entries = QStringLiteral("^deviceEdit\\.room\\.\\d+$");
    // Before the menu opens, no entry items exist at all.
    EXPECT_EQ(testsupport::countNamed(window->contentItem(), entries), 0);

    click("deviceEdit.room.field");
    QQuickItem* chosen = waitFor("deviceEdit.room.501"); // "No Room" comes first
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->property("text").toString(), QStringLiteral("Room 500"));
    EXPECT_TRUE(chosen->property("highlighted").toBool());
    const int made = testsupport::countNamed(window->contentItem(), entries);
    EXPECT_GT(made, 1);
    // Fewer than 60 made items means the list builds only the entries near the chosen one.
    EXPECT_LT(made, 60) << "the menu made entries it does not show";

    QQuickItem* next = waitFor("deviceEdit.room.502");
    ASSERT_TRUE(next);
    click(next);
    // Clicking entry 502 chooses r501, and the menu must close afterwards.
    EXPECT_TRUE(waitUntil([&] { return state->shownRoom() == QStringLiteral("r501"); }));
    EXPECT_TRUE(waitUntil([&] { return !find("deviceEdit.room.502"); })) << "the menu stayed open";
    EXPECT_EQ(textOf("deviceEdit.room.field.shown"), QStringLiteral("Room 501"));
}

// From the keyboard the menu of a thousand rooms opens on the chosen one, in view; the arrows
// walk on past the entries it had made, each brought into view, and Enter chooses.
TEST_F(DeviceEditPageTest, TheRoomChoiceOfAThousandIsWalkedWithTheArrows)
{
    serveRooms(testsupport::numberedRooms(1000, "r"));
    auto* state = openEdit(deviceFrom(R"({"id":"sw","name":"Lamp","type":"light","room_id":"r500"})"));
    ASSERT_TRUE(state);
    // Key events need the window to hold the keyboard, so the test stops here if it cannot take
    // it.
    ASSERT_TRUE(takeKeyboard());
    const auto focused = [&] { return focusedName(); };
    const auto focusedInView = [&] {
        QQuickItem* entry = window->activeFocusItem();
        return entry && focusedWithin(entry->parentItem()->parentItem()); // the list round it
    };
    waitFor("deviceEdit.room.field.input")->forceActiveFocus(Qt::TabFocusReason);
    // Alt+Down on the field's input opens the menu with focus on the chosen room's entry.
    QTest::keyClick(window.get(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return focused() == "deviceEdit.room.501"; })) << "the focus is on " << focused();
    EXPECT_TRUE(waitUntil(focusedInView)) << "the chosen room is out of view"; // once the menu has grown
    // Sixty Down presses walk from entry 501 to 561, past the entries made when the menu opened.
    // Then Up and Return choose entry 560, which is room r559, and focus goes back to the input.
    for (int press = 0; press < 60; ++press)
        QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(focused(), "deviceEdit.room.561");
    EXPECT_TRUE(focusedInView());
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return state->shownRoom() == QStringLiteral("r559"); }));
    EXPECT_TRUE(waitUntil([&] { return focused() == "deviceEdit.room.field.input"; }))
        << "the focus is on " << focused();
}

TEST_F(DeviceEditPageTest, AFailedRoomChangeShowsTheErrorAndStays)
{
    auto* state = openEdit(deviceFrom(R"({"id":"sw","name":"Lamp","type":"light"})"));
    ASSERT_TRUE(state);
    // The answer depends on the body: a request that mentions room_id fails, so the name save
    // succeeds and only the room assignment fails.
    server.respond("PUT", "/api/devices/sw", [](const testsupport::RecordedRequest& request) {
        return request.body.find("room_id") != std::string::npos ? ScriptedResponse::json(500, "{}")
                                                                 : ScriptedResponse::json(200, "{}");
    });
    const int depth = navigator->depth();
    state->chooseRoom(QStringLiteral("r2"));
    state->saveChanges();
    ASSERT_TRUE(waitUntil([&] { return !state->errorText().isEmpty(); }));
    EXPECT_EQ(state->errorText(), QStringLiteral("Exception: Failed to assign device to room"));
    EXPECT_FALSE(state->busy());
    // After the failure the page stays on the stack. The error shows in the state and, prefixed
    // with Error:, on the page.
    EXPECT_EQ(navigator->depth(), depth);
    ASSERT_TRUE(waitFor("deviceEdit.error"));
    EXPECT_EQ(textOf("deviceEdit.error"), QStringLiteral("Error: Exception: Failed to assign device to room"));
}

TEST_F(DeviceEditPageTest, DeletingAsksFirstAndConfirmsInGreen)
{
    server.respond("DELETE", "/api/devices/sw", ScriptedResponse::json(200, "{}"));
    auto* state = openEdit(deviceFrom(R"({"id":"sw","name":"Lamp","type":"light"})"));
    ASSERT_TRUE(state);
    state->confirmDelete();
    ASSERT_TRUE(waitFor("deleteDeviceDialog.cancel"));
    EXPECT_EQ(textOf("deleteDeviceDialog.question"), QStringLiteral("Are you sure you want to delete \"Lamp\"?"));
    click("deleteDeviceDialog.cancel");
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    // The short wait gives a delete request time to arrive if cancelling had sent one.
    QTest::qWait(50);
    EXPECT_TRUE(server.requestsTo("/api/devices/sw").empty());

    state->confirmDelete();
    ASSERT_TRUE(waitFor("deleteDeviceDialog.delete"));
    click("deleteDeviceDialog.delete");
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Device deleted successfully"));
    // The success snack bar is checked against a fixed background color.
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, QColor(0x4C, 0xAF, 0x50));
}

TEST_F(DeviceEditPageTest, AFailedDeletionShowsItTwice)
{
    server.respond("DELETE", "/api/devices/sw", ScriptedResponse::json(500, "{}"));
    auto* state = openEdit(deviceFrom(R"({"id":"sw","name":"Lamp","type":"light"})"));
    ASSERT_TRUE(state);
    state->confirmDelete();
    ASSERT_TRUE(waitFor("deleteDeviceDialog.delete"));
    click("deleteDeviceDialog.delete");
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Failed to delete device: Exception: Failed to delete device"));
    // The failure shows twice, with the same words: once in the snack bar and once as the page's
    // error text.
    EXPECT_EQ(state->errorText(), snackBarText());
}

TEST_F(DeviceEditPageTest, LongNamesEndInAnEllipsisInsideTheirCardFieldAndTitleBar)
{
    const QString longRoom = QStringLiteral(
        "The Whole Family's Very Long Descriptive Room Name For Testing How Names Fit On Small Windows Test!!");
    serveRooms(
        R"([{"id":"r1","name":"The Whole Family's Very Long Descriptive Room Name For Testing How Names Fit On Small Windows Test!!"},{"id":"r2","name":"Kitchen"}])");
    // The narrow window makes the long device and room names truncate.
    window->resize(800, 600);
    auto* state = openEdit(deviceFrom(
        R"({"id":"sw","name":"Garden Lights Along The Back Fence With A Really Long Descriptive Name For Testing Small Windows Test!!",
        "type":"light","is_connected":true,"room_id":"r1","room_name":"The Whole Family's Very Long Descriptive Room Name For Testing How Names Fit On Small Windows Test!!"})"));
    ASSERT_TRUE(state);
    QTest::qWait(400);
    QQuickItem* card = find("deviceEdit.infoCard");
    ASSERT_TRUE(card);
    const qreal cardRight = card->mapToScene(QPointF(card->width(), 0)).x();
    for (const char* line : {"deviceEdit.deviceName", "deviceEdit.infoLine"}) {
        SCOPED_TRACE(line);
        QQuickItem* text = find(line);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->property("truncated").toBool());
        // Each line must end at least 16 inside the card's right edge.
        EXPECT_LE(text->mapToScene(QPointF(text->width(), 0)).x(), cardRight - 16);
    }
    // The title gives way to the bar's actions, which stay inside the window.
    QQuickItem* title = find("deviceEdit.bar.title");
    QQuickItem* save = find("deviceEdit.save");
    QQuickItem* more = find("deviceEdit.more");
    ASSERT_TRUE(title && save && more);
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_LE(title->mapToScene(QPointF(title->width(), 0)).x(), save->mapToScene(QPointF(0, 0)).x());
    EXPECT_LE(more->mapToScene(QPointF(more->width(), 0)).x(), window->width());
    QQuickItem* room = find("deviceEdit.room.field.shown");
    QQuickItem* input = find("deviceEdit.room.field.input");
    ASSERT_TRUE(room && input);
    EXPECT_EQ(room->property("text").toString(), longRoom);
    EXPECT_TRUE(room->property("truncated").toBool());
    // The shown room name begins exactly where the field's input begins.
    EXPECT_EQ(room->mapToScene(QPointF(0, 0)), input->mapToScene(QPointF(0, 0))) << "the name starts at its start";
    // Takes screenshots in both themes at two sizes. The theme is a shared instance, so it is set
    // back to dark at the end.
    for (const bool dark : {true, false}) {
        material::Theme::instance().setDark(dark);
        for (const QSize size : {QSize(800, 600), QSize(1920, 1080)}) {
            window->resize(size);
            QTest::qWait(300);
            grab(QStringLiteral("device-edit-long-names-%1-%2x%3.png")
                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                     .arg(size.width())
                     .arg(size.height()));
        }
    }
    material::Theme::instance().setDark(true);
}

TEST_F(DeviceEditPageTest, TheDevicesTabReloadsOnlyAfterASave)
{
    serveDevices("[" + kSwitchJson + "]");
    ASSERT_TRUE(openDevices());
    ASSERT_TRUE(waitFor("deviceCard.sw.edit"));
    const std::size_t loads = server.requestsTo("/api/devices").size();
    click("deviceCard.sw.edit");
    ASSERT_TRUE(waitFor("deviceEdit.save"));
    // Leaving without saving must not reload the device list.
    navigator->pop();
    QTest::qWait(400);
    EXPECT_EQ(server.requestsTo("/api/devices").size(), loads);

    click("deviceCard.sw.edit");
    ASSERT_TRUE(waitFor("deviceEdit.save"));
    click("deviceEdit.save");
    // A save adds exactly one device list request.
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices").size() == loads + 1; }));
}

// The tab reloads what an edit changed once its requests have ended, also when the user left
// the page while they ran; and the page opens with the gang states the tab shows.
TEST_F(DeviceEditPageTest, TheTabReloadsAfterASaveTheUserLeftAndTheEditOpensAsTheTabShows)
{
    std::atomic<bool> release{false};
    // The PUT handler holds its answer until release is set, for at most 500 waits of 10 ms, so
    // the save is still running when the page is left.
    server.respond("PUT", "/api/devices/sw", [&release](const testsupport::RecordedRequest&) {
        for (int waited = 0; !release && waited < 500; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ScriptedResponse::json(200, R"({"success":true})");
    });
    server.respond("POST", "/api/devices/sw/gang/0/toggle", ScriptedResponse::json(200, R"({"success":true})"));
    serveDevices("[" + kSwitchJson + "]");
    ASSERT_TRUE(openDevices());
    ASSERT_TRUE(waitFor("gang.sw.0"));
    click("gang.sw.0"); // the light goes off on the tab
    // Waits for the toggle to reach the server, then gives the tab time to show Off before the
    // edit page opens.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/api/devices/sw/gang/0/toggle").empty(); }));
    QTest::qWait(200);

    click("deviceCard.sw.edit");
    ASSERT_TRUE(waitFor("deviceEdit.gang.0"));
    auto* edit = find("deviceEditPage")->findChild<devices::DeviceEditPageState*>();
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->gangs().at(0).toMap().value(QStringLiteral("on")).toBool()) << "the edit shows the tab's Off";
    ASSERT_TRUE(waitUntil([&] { return edit->roomOptions().size() > 1; }));

    const std::size_t loads = server.requestsTo("/api/devices").size();
    QTest::qWait(300);
    click("deviceEdit.save");
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/api/devices/sw").empty(); }));
    click("deviceEdit.bar.leading"); // left mid-save
    ASSERT_TRUE(waitUntil([&] { return !find("deviceEditPage"); }));
    QTest::qWait(200);
    EXPECT_EQ(server.requestsTo("/api/devices").size(), loads) << "nothing to reload before the save ends";
    // Once the held PUT is let through, the list must reload exactly once, even though the page is
    // already gone.
    release = true;
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/devices").size() == loads + 1; }));
}

} // namespace
