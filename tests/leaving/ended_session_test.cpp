// A change refused because the session has ended, on every page where such a failure shows
// as a snack bar: the snack bar offers "Sign In", and that ends the session and leaves the
// sign-in screen as the only page.
#include "screen_fixture.h"

#include "core/models/device.h"
#include "core/models/unit.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using testsupport::ScriptedResponse;
using Json = nlohmann::ordered_json;

// The sentence that must follow each case's prefix in the snack bar when the server answers 401.
const QString kEndedSession = QStringLiteral("Authentication required. Please log in again.");

// Declared ahead because EndedSessionCase's change function takes the fixture by reference.
class EndedSessionTest;

struct EndedSessionCase {
    const char* name;
    // The request that the server refuses for the ended session.
    const char* method;
    const char* path;
    // Shows the page and makes the change; false when the page could not be driven.
    std::function<bool(EndedSessionTest&)> change;
    // The snack bar's text before the failure's sentence.
    const char* prefix;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const EndedSessionCase& value, std::ostream* out) { *out << value.name; }

// Brings ScreenTest's helpers into the public section so the free case functions below can call
// them on the fixture.
class EndedSessionTest : public testsupport::ScreenTest, public ::testing::WithParamInterface<EndedSessionCase> {
public:
    using ScreenTest::click;
    using ScreenTest::enterText;
    using ScreenTest::server;
    using ScreenTest::showPage;
    using ScreenTest::waitFor;
    using ScreenTest::waitUntil;
};

// Has id sw, which matches the /api/devices/sw paths that exportUsage and deleteDevice expect to
// be refused.
core::Device switchDevice()
{
    return core::Device::fromJson(Json::parse(R"({"id":"sw","name":"Lamp","type":"orvane","room_id":"r1"})"));
}

// Has id u1, the unit that kUnits lists.
core::Unit homeUnit()
{
    core::Unit unit;
    unit.id = QStringLiteral("u1");
    unit.name = QStringLiteral("Home");
    return unit;
}

// A single unit u1 with no rooms or devices, shared by the scripted GET /api/units of several
// pages.
const char* kUnits =
    R"({"units":[{"id":"u1","name":"Home","type":"home","is_default":false,"room_count":0,"device_count":0}]})";

// The actions tab with one switch, its room and unit, and these reminders.
bool showActionsTab(EndedSessionTest& test, const std::string& remindersJson, const QString& shownItem)
{
    // Scripts all five GETs of the reminders screen; the refused request is scripted separately by
    // the test body.
    test.server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"({"devices":[
        {"id":"sw","name":"Living switch","type":"orvane","room_id":"r1","is_connected":true}]})"));
    test.server.respond("GET", "/api/rooms",
                        ScriptedResponse::json(200, R"({"rooms":[{"id":"r1","name":"Living Room"}]})"));
    test.server.respond("GET", "/api/units", ScriptedResponse::json(200, kUnits));
    test.server.respond("GET", "/api/reminders", ScriptedResponse::json(200, remindersJson));
    test.server.respond("GET", "/api/automations", ScriptedResponse::json(200, R"({"automations":[]})"));
    // Returns false if the page could not be shown or the named item never appeared.
    return test.showPage(QStringLiteral("qrc:/Draviks/Reminders/RemindersScreen.qml")) && test.waitFor(shownItem);
}

bool deleteAction(EndedSessionTest& test)
{
    // One scheduled reminder m1 for switch sw, so its card offers a delete button; confirming
    // sends DELETE /api/reminders/m1.
    if (!showActionsTab(test, R"({"reminders":[
        {"id":"m1","name":"Evening","status":"scheduled","device_id":"sw","action":"on",
         "scheduled_time":"2099-01-01T20:00:00","created_at":"2026-01-01T10:00:00","gang_index":null}]})",
                        QStringLiteral("reminders.card.0.delete")))
        return false;
    test.click(QStringLiteral("reminders.card.0.delete"));
    // waitFor returns the item once it appears, and click takes it directly; the dialog's delete
    // sends the request.
    test.click(test.waitFor(QStringLiteral("deleteDialog.delete")));
    return true;
}

bool createAction(EndedSessionTest& test)
{
    if (!showActionsTab(test, R"({"reminders":[]})", QStringLiteral("reminders.add")))
        return false;
    test.click(QStringLiteral("reminders.add"));
    // The add sheet lists devices by id; choosing sw, naming the action and saving sends POST
    // /api/reminders.
    if (!test.waitFor(QStringLiteral("addReminder.device.sw")))
        return false;
    test.click(QStringLiteral("addReminder.device.sw"));
    test.enterText(QStringLiteral("addReminder.name"), QStringLiteral("Evening"));
    test.click(QStringLiteral("addReminder.save"));
    return true;
}

bool deleteUnit(EndedSessionTest& test)
{
    test.server.respond("GET", "/api/units", ScriptedResponse::json(200, kUnits));
    if (!test.showPage(QStringLiteral("qrc:/Draviks/Units/UnitsListPageReal.qml")) ||
        !test.waitFor(QStringLiteral("unitCard.0.tap")))
        return false;
    test.click(QStringLiteral("unitCard.0.tap"));
    // Tapping the unit card opens its options; delete there opens a confirmation dialog, whose
    // delete sends DELETE /api/units/u1.
    test.click(test.waitFor(QStringLiteral("unitOptions.delete")));
    test.click(test.waitFor(QStringLiteral("deleteUnitDialog.delete")));
    return true;
}

bool createUnit(EndedSessionTest& test)
{
    test.server.respond("GET", "/api/units", ScriptedResponse::json(200, kUnits));
    test.server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[]})"));
    if (!test.showPage(QStringLiteral("qrc:/Draviks/Units/UnitsListPageReal.qml")) ||
        !test.waitFor(QStringLiteral("units.add")))
        return false;
    test.click(QStringLiteral("units.add"));
    if (!test.waitFor(QStringLiteral("unitSheet.name")))
        return false;
    test.enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Beach House"));
    test.click(QStringLiteral("unitSheet.submit"));
    return true;
}

bool assignRooms(EndedSessionTest& test)
{
    test.server.respond("GET", "/api/rooms",
                        ScriptedResponse::json(200, R"({"rooms":[{"id":"r1","name":"Kitchen"}]})"));
    // The page takes its unit as a QVariant from unitToVariant; checking room 0 (r1) and saving
    // sends PUT /api/rooms/r1.
    if (!test.showPage(QStringLiteral("qrc:/Draviks/Units/UnitRoomAssignmentPage.qml"),
                       {{QStringLiteral("unit"), units::unitToVariant(homeUnit())}}) ||
        !test.waitFor(QStringLiteral("roomAssignment.room.0.check")))
        return false;
    test.click(QStringLiteral("roomAssignment.room.0.check"));
    test.click(QStringLiteral("roomAssignment.save"));
    return true;
}

bool exportUsage(EndedSessionTest& test)
{
    // Only the consumption range is scripted; the refused request is the export path under it.
    test.server.respond("GET", "/api/devices/sw/consumption",
                        ScriptedResponse::json(200, R"({"start_date":"2024-05-01","end_date":"2024-05-07"})"));
    if (!test.showPage(QStringLiteral("qrc:/Draviks/Devices/OrvaneConsumptionPage.qml"),
                       {{QStringLiteral("device"), QVariant::fromValue(switchDevice())}}) ||
        !test.waitFor(QStringLiteral("consumption.copyCsv")))
        return false;
    test.click(QStringLiteral("consumption.copyCsv"));
    return true;
}

bool deleteDevice(EndedSessionTest& test)
{
    test.server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[{"id":"r1","name":"Hall"}]})"));
    if (!test.showPage(QStringLiteral("qrc:/Draviks/Devices/DeviceEditPage.qml"),
                       {{QStringLiteral("device"), QVariant::fromValue(switchDevice())}}) ||
        !test.waitFor(QStringLiteral("deviceEdit.more")))
        return false;
    // The more menu leads to delete, which asks for confirmation before DELETE /api/devices/sw is
    // sent.
    test.click(QStringLiteral("deviceEdit.more"));
    test.click(test.waitFor(QStringLiteral("deviceEdit.delete")));
    test.click(test.waitFor(QStringLiteral("deleteDeviceDialog.delete")));
    return true;
}

bool createRoom(EndedSessionTest& test)
{
    test.server.respond("GET", "/api/units", ScriptedResponse::json(200, kUnits));
    test.server.respond("GET", "/api/rooms",
                        ScriptedResponse::json(200, R"({"rooms":[{"id":"r1","name":"Hall","unit_id":"u1"}]})"));
    test.server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"({"devices":[]})"));
    // The dashboard needs units, rooms and devices; its add-room dialog sends POST /api/rooms.
    if (!test.showPage(QStringLiteral("qrc:/Draviks/Dashboard/DashboardScreen.qml")) ||
        !test.waitFor(QStringLiteral("dashboard.addRoom")))
        return false;
    test.click(QStringLiteral("dashboard.addRoom"));
    if (!test.waitFor(QStringLiteral("createRoomDialog.name")))
        return false;
    test.enterText(QStringLiteral("createRoomDialog.name"), QStringLiteral("Attic"));
    test.click(QStringLiteral("createRoomDialog.create"));
    return true;
}

TEST_P(EndedSessionTest, TheFailureOffersToSignInAgainAndThatEndsTheSession)
{
    const EndedSessionCase& row = GetParam();
    // Signs in first, so an auth_token is in the secure store for the checks below.
    signIn(2);
    // Logout is scripted to succeed, because the Sign In action must send exactly one POST
    // /auth/logout.
    server.respond("POST", "/auth/logout", ScriptedResponse::json(200, "{}"));
    // Every request with the case's method and path gets a 401; the snack bar must show
    // kEndedSession rather than the server's message.
    server.respond(row.method, row.path, ScriptedResponse::json(401, R"({"message":"expired"})"));
    resetStack();
    ASSERT_TRUE(row.change(*this));

    // Matches the whole text, e.g. "Failed to create room: " followed by kEndedSession.
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == QString::fromUtf8(row.prefix) + kEndedSession; }))
        << snackBarText().toStdString();
    // Counts only the case's method, because the same path can also get a GET, for example
    // /api/rooms on the dashboard in createRoom. Exactly one refused request means the failure was
    // not retried.
    std::size_t sent = 0;
    for (const auto& request : server.requestsTo(row.path))
        sent += request.method == row.method ? 1 : 0;
    EXPECT_EQ(sent, 1u);
    // The session stays until the user acts.
    EXPECT_NE(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt);
    QQuickItem* signInAction = waitFor(QStringLiteral("snackBar.action"));
    ASSERT_TRUE(signInAction);
    EXPECT_EQ(signInAction->property("text").toString(), QStringLiteral("Sign In"));

    click(signInAction);
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.login")));
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1 && messenger->modalCount() == 0; }));
    EXPECT_EQ(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt);
    EXPECT_EQ(server.requestsTo("/auth/logout").size(), 1u);
}

// Each row pairs a refused request with the steps that send it and the prefix its page puts before
// the failure; the names become the test names.
INSTANTIATE_TEST_SUITE_P(
    Pages, EndedSessionTest,
    ::testing::Values(
        EndedSessionCase{"deleteAction", "DELETE", "/api/reminders/m1", deleteAction, "Failed to delete action: "},
        EndedSessionCase{"createAction", "POST", "/api/reminders", createAction, "Failed to create action: "},
        EndedSessionCase{"deleteUnit", "DELETE", "/api/units/u1", deleteUnit, "Failed to delete unit: "},
        EndedSessionCase{"createUnitInItsSheet", "POST", "/api/units", createUnit, "Failed to create unit: "},
        EndedSessionCase{"assignRooms", "PUT", "/api/rooms/r1", assignRooms, "Failed to assign rooms: "},
        EndedSessionCase{"exportUsage", "GET", "/api/devices/sw/consumption/export", exportUsage, "Export failed: "},
        EndedSessionCase{"createRoom", "POST", "/api/rooms", createRoom, "Failed to create room: "},
        EndedSessionCase{"deleteDevice", "DELETE", "/api/devices/sw", deleteDevice,
                         "Failed to delete device: Exception: "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
