/*
 * Scripts the backend's GET answers and opens the dashboard page for the DashboardTest cases. Each
 * serve method wraps a caller's JSON array under the key the client reads and registers it for one
 * path. openDashboard, reload and waitForReload then drive DashboardScreenState and wait on its
 * loading flag. Answers must be scripted before the load that is to read them, because a load
 * fetches whatever the server holds when its requests arrive.
 */
#include "dashboard_fixture.h"

#include "features/dashboard/dashboard_screen_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

namespace testsupport {

namespace {

const QString kDashboardScreen = QStringLiteral("qrc:/Draviks/Dashboard/DashboardScreen.qml");

} // namespace

void DashboardTest::SetUp()
{
    ScreenTest::SetUp();
    // Routes /add-device to a page from the test resources whose object name the tests wait for,
    // so a test can see the no-devices action navigate there.
    navigator->setRoutes({
        {QStringLiteral("/add-device"),
         [](const QVariant&) {
             return material::Page{QUrl(QStringLiteral("qrc:/dashboard_stand_ins/AddDevice.qml")), {}};
         }},
    });
    signIn(2);
}

void DashboardTest::serveUnits(const std::string& unitsJson)
{
    // The text is pasted in unchecked, so it must already be a JSON array: "[]" becomes
    // {"units":[]} with status 200.
    server.respond("GET", "/api/units", ScriptedResponse::json(200, R"({"units":)" + unitsJson + "}"));
}

void DashboardTest::serveRooms(const std::string& roomsJson)
{
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":)" + roomsJson + "}"));
}

void DashboardTest::serveDevices(const std::string& devicesJson)
{
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"({"devices":)" + devicesJson + "}"));
}

// Returns null when the page fails to show, has no DashboardScreenState child, or waitUntil gives
// up while it still loads. No loadData call is made, so the load awaited is the one the page
// starts itself.
dashboard::DashboardScreenState* DashboardTest::openDashboard()
{
    QQuickItem* page = showPage(kDashboardScreen);
    if (!page)
        return nullptr;
    auto* state = page->findChild<dashboard::DashboardScreenState*>();
    if (!state || !waitUntil([&] { return !state->loading(); }))
        return nullptr;
    return state;
}

void DashboardTest::reload(dashboard::DashboardScreenState* state)
{
    state->loadData();
    // The wait's result is dropped, so a load that never ends shows up only in the caller's later
    // checks.
    waitUntil([&] { return !state->loading(); });
}

bool DashboardTest::waitForReload(dashboard::DashboardScreenState* state, std::size_t roomRequestsBefore)
{
    // loading() can read false before a triggered load has begun, so the count of room requests
    // must also pass roomRequestsBefore. Callers take that count before the tap or key that starts
    // the load.
    return waitUntil([&] { return server.requestsTo("/api/rooms").size() > roomRequestsBefore && !state->loading(); });
}

dashboard::DashboardScreenState* DashboardTest::openWithFiveHundredUnits(int defaultIndex)
{
    std::string units = "[";
    for (int i = 0; i < 500; ++i)
        units += std::string(i ? "," : "") + R"({"id":"u)" + std::to_string(i) + R"(","name":"Unit )" +
                 std::to_string(i) + R"(","type":"home","is_default":)" + (i == defaultIndex ? "true" : "false") + "}";
    serveUnits(units + "]");
    serveRooms(R"([{"id":"r-living","name":"Living Room"}])");
    serveDevices("[]");
    return openDashboard();
}

void DashboardTest::serveHome()
{
    // City Flat comes first and has no is_default, so the tests see Home chosen by its flag and
    // not by its place. Only City Flat has an address.
    serveUnits(R"([{"id":"u-flat","name":"City Flat","type":"airbnb","address":"4 Quay Street"},
                   {"id":"u-home","name":"Home","type":"home","is_default":true}])");
    serveRooms(R"([{"id":"r-living","name":"Living Room","unit_id":"u-home"},
                   {"id":"r-bed","name":"Master Bedroom","unit_id":"u-home"},
                   {"id":"r-hall","name":"Hallway","unit_id":"u-home"}])");
    // The living room has a connected switch whose two light gangs (Ceiling Light, and Socket
    // through its Lamp load) are off beside a Fan that is on, plus a sensor giving temperature as
    // text. The bedroom's switch is offline with its lamp on, and its sensor gives a non-numeric
    // temperature and air quality 301. The hallway has no devices.
    serveDevices(R"([
        {"id":"d-switch","name":"Living Switch","type":"orvane","room_id":"r-living","is_connected":true,
         "status":{"is_connected":true,"gangs":[{"name":"Ceiling Light","state":"off"},{"name":"Fan","connected_to":"fan","state":"on"},
                                                 {"name":"Socket","connected_to":"Lamp","state":"off"}]}},
        {"id":"d-sensor","name":"Living Air","type":"nimbrel","room_id":"r-living","is_connected":true,
         "status":{"is_connected":true,"sensor_data":{"temperature":"23.46","humidity":45.4,"air_quality":50,
                                                       "pm2_5":12.3,"pm10":40,"pm1":8}}},
        {"id":"d-bed-switch","name":"Bedside","type":"orvane","room_id":"r-bed","is_connected":false,
         "status":{"is_connected":false,"gangs":[{"name":"Bed Lamp","state":"on"}]}},
        {"id":"d-bed-sensor","name":"Bedroom Air","type":"nimbrel","room_id":"r-bed",
         "status":{"is_connected":false,"sensor_data":{"temperature":"warm","humidity":75,"air_quality":301}}}
    ])");
}

} // namespace testsupport
