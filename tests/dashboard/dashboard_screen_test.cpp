/*
 * Drives the dashboard screen end to end against the scripted server. Each test scripts the units,
 * rooms and devices replies, opens the page through DashboardTest, then checks the QML items by
 * object name, the requests the server recorded, and what DashboardScreenState holds. Counts of
 * recorded requests are taken before an action and compared after, which is how a test tells
 * whether the action caused a reload. LightsTest also records the haptic feedback sent while the
 * room lights are switched.
 */
#include "dashboard_fixture.h"
#include "quick_items.h"

#include "core/providers/unit_provider.h"
#include "core/services/api_service.h"
#include "core/services/favorites_service.h"
#include "features/dashboard/dashboard_screen_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/color/color_math.h"
#include "material/theme/theme.h"
#include "platform/haptics.h"
#include "await_task.h"

#include <QCborArray>
#include <QTest>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using testsupport::DashboardTest;
using testsupport::RecordedRequest;
using testsupport::ScriptedResponse;

std::string unitIdOf(const RecordedRequest& request)
{
    const auto items = request.queryItems();
    const auto found = items.find("unit_id");
    return found == items.end() ? std::string("<none>") : found->second;
}

TEST_F(DashboardTest, AUserWithNothingSeesTheNoDevicesStateWhichOpensAddingADevice)
{
    serveUnits("[]");
    serveRooms("[]");
    serveDevices("[]");
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->hasError());
    // With no units the page shows neither the switcher nor the empty-unit view, only the
    // no-devices state.
    EXPECT_TRUE(waitFor("dashboard.noDevices"));
    EXPECT_FALSE(find("dashboard.unitSwitcher"));
    EXPECT_FALSE(find("dashboard.emptyUnit"));

    const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    click(QStringLiteral("emptyState.action"));
    EXPECT_TRUE(waitFor("standIn.addDevice"));
    navigator->pop();
    // The 400 ms wait gives a reload time to start after the add-device page is popped. The
    // unchanged room count shows that coming back from that page loads nothing.
    QTest::qWait(400);
    EXPECT_EQ(server.requestsTo("/api/rooms").size(), roomLoads);
}

TEST_F(DashboardTest, ASelectedUnitWithoutRoomsOffersToCreateOne)
{
    serveUnits(R"([{"id":"u1","name":"Beach House","type":"home"}])");
    serveRooms("[]");
    serveDevices("[]");
    ASSERT_TRUE(openDashboard());
    // The only unit is selected even without is_default, which is why its name appears in the
    // title.
    EXPECT_EQ(textOf("dashboard.emptyUnit.title"), "No rooms in Beach House");
    EXPECT_EQ(textOf("dashboard.emptyUnit.message"),
              "This unit doesn't have any rooms yet. Create rooms to organize your devices.");
    EXPECT_FALSE(find("dashboard.unitSwitcher")) << "one unit shows no switcher";
    click(QStringLiteral("dashboard.emptyUnit.createRoom"));
    EXPECT_TRUE(waitFor("createRoomDialog"));
}

TEST_F(DashboardTest, LoadsTheUnitsIntoTheProviderAndTheDefaultUnitsRoomsAndDevices)
{
    serveHome();
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    const auto& provider = providers->read<core::UnitProvider>();
    ASSERT_EQ(provider.units().size(), 2);
    ASSERT_TRUE(provider.selectedUnit());
    // Home is chosen for its is_default flag although City Flat comes first in the reply.
    EXPECT_EQ(provider.selectedUnit()->id, "u-home");

    EXPECT_EQ(textOf("unitSwitcher.label"), "Home");
    const auto rooms = server.requestsTo("/api/rooms");
    ASSERT_FALSE(rooms.empty());
    EXPECT_EQ(unitIdOf(rooms.back()), "u-home");
    // The rooms come before the devices, one after the other.
    const auto all = server.requests();
    // Comparing the first index of each path shows the rooms were requested before the devices.
    const auto firstRooms = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.path == "/api/rooms"; });
    const auto firstDevices =
        std::find_if(all.begin(), all.end(), [](const auto& r) { return r.path == "/api/devices"; });
    EXPECT_LT(firstRooms - all.begin(), firstDevices - all.begin());

    EXPECT_EQ(textOf("dashboard.room.r-living.name"), "Living Room");
    // Two devices in the living room, none in the hallway. A room with no switch or sensor gets
    // neither a lights tile nor an environment tile.
    EXPECT_EQ(textOf("dashboard.room.r-living.deviceCount"), "2 devices");
    EXPECT_EQ(textOf("dashboard.room.r-hall.deviceCount"), "0 devices");
    EXPECT_EQ(textOf("dashboard.room.r-living.lights.state"), "Off");
    EXPECT_EQ(textOf("dashboard.room.r-bed.lights.state"), "On");
    EXPECT_TRUE(find("dashboard.room.r-bed.lights.offline"));
    EXPECT_FALSE(find("dashboard.room.r-living.lights.offline"));
    EXPECT_FALSE(find("dashboard.room.r-hall.lights"));
    EXPECT_FALSE(find("dashboard.room.r-hall.environment"));

    // The text "23.46" is parsed and shown to one decimal, humidity 45.4 is shown as a whole
    // "45%", and the bedroom's "warm" reads as 0.0 because it is no number.
    EXPECT_EQ(textOf("dashboard.room.r-living.environment.temperature.value"), QString::fromUtf8("23.5°C"));
    EXPECT_EQ(textOf("dashboard.room.r-living.environment.humidity.value"), "45%");
    EXPECT_EQ(textOf("dashboard.room.r-living.environment.airQuality.value"), "50");
    EXPECT_EQ(textOf("dashboard.room.r-living.environment.status"), "Live");
    EXPECT_EQ(textOf("dashboard.room.r-bed.environment.temperature.value"), QString::fromUtf8("0.0°C"));
    EXPECT_EQ(textOf("dashboard.room.r-bed.environment.status"), "Offline");
    EXPECT_FALSE(find("dashboard.devicesWithoutRooms"));
}

// The rooms keep their ids while their devices change: each card must come of the new load's
// caches, not of a row or a part kept from the load before.
TEST_F(DashboardTest, AReloadShowsEachRoomAsTheNewLoadHasItThoughTheRoomsKeepTheirIds)
{
    serveHome();
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    ASSERT_EQ(textOf("dashboard.room.r-living.lights.state"), "Off");
    ASSERT_TRUE(find("dashboard.room.r-living.environment"));
    ASSERT_FALSE(find("dashboard.room.r-hall.environment"));

    // Only the devices are scripted again, so the same three rooms come back. The switch's light
    // is now on, the sensor moves to the hall, and the bedroom is left empty.
    serveDevices(R"([
        {"id":"d-switch","name":"Living Switch","type":"orvane","room_id":"r-living","is_connected":true,
         "status":{"is_connected":true,"gangs":[{"name":"Ceiling Light","state":"on"}]}},
        {"id":"d-sensor","name":"Hall Air","type":"nimbrel","room_id":"r-hall","is_connected":true,
         "status":{"is_connected":true,"sensor_data":{"temperature":31,"humidity":20,"air_quality":120}}}
    ])");
    reload(state);

    EXPECT_EQ(textOf("dashboard.room.r-living.deviceCount"), "1 device");
    EXPECT_EQ(textOf("dashboard.room.r-living.lights.state"), "On");
    EXPECT_FALSE(find("dashboard.room.r-living.environment"));
    EXPECT_EQ(textOf("dashboard.room.r-bed.deviceCount"), "0 devices");
    EXPECT_FALSE(find("dashboard.room.r-bed.lights"));
    EXPECT_FALSE(find("dashboard.room.r-bed.environment"));
    EXPECT_EQ(textOf("dashboard.room.r-hall.deviceCount"), "1 device");
    EXPECT_FALSE(find("dashboard.room.r-hall.lights"));
    // A numeric 31 is shown to one decimal, just as a parsed text is.
    EXPECT_EQ(textOf("dashboard.room.r-hall.environment.temperature.value"), QString::fromUtf8("31.0°C"));
    EXPECT_EQ(textOf("dashboard.room.r-hall.environment.humidity.value"), "20%");
    EXPECT_EQ(textOf("dashboard.room.r-hall.environment.status"), "Live");
}

TEST_F(DashboardTest, ReadingsFarOutOfRangeAreElidedInsideTheirTiles)
{
    serveUnits("[]");
    serveRooms(R"([{"id":"r-lab","name":"Lab"}])");
    // Each value is far too wide for its tile, and "9.2e18" as text is parsed like the number.
    serveDevices(R"([{"id":"d-sensor","name":"Lab Air","type":"nimbrel","room_id":"r-lab",
        "status":{"is_connected":true,"sensor_data":{"temperature":-9.2e18,"humidity":1e300,"air_quality":"9.2e18"}}}])");
    ASSERT_TRUE(openDashboard());
    // The full text is kept in the item, as the rules test prints it, so only its display is cut
    // short.
    EXPECT_EQ(textOf("dashboard.room.r-lab.environment.temperature.value"),
              QString::fromUtf8("-9200000000000000000.0°C"));
    for (const char* tileName : {"temperature", "humidity", "airQuality"}) {
        SCOPED_TRACE(tileName);
        const QString tileObject = QStringLiteral("dashboard.room.r-lab.environment.") + QLatin1String(tileName);
        QQuickItem* tile = find(tileObject);
        QQuickItem* value = find(tileObject + QStringLiteral(".value"));
        ASSERT_TRUE(tile && value);
        // The value's rectangle is mapped into the tile's own coordinates and must lie within
        // 0..tile width, with the text's truncated flag set, so it is elided rather than
        // overflowing.
        const QRectF inTile = value->mapRectToItem(tile, QRectF(0, 0, value->width(), value->height()));
        EXPECT_GE(inTile.left(), 0);
        EXPECT_LE(inTile.right(), tile->width());
        EXPECT_TRUE(value->property("truncated").toBool());
    }
}

// Every reading's texts stand out from their tile by at least 4.5:1, whatever the band's
// colour, in both themes (a yellow "78" on pale yellow did not).
TEST_F(DashboardTest, ReadingTextsAreReadableOnTheirTilesInBothThemes)
{
    serveUnits("[]");
    serveRooms(R"([{"id":"r-a","name":"Study"},{"id":"r-b","name":"Attic"},{"id":"r-c","name":"Cellar"}])");
    // Each reading falls in a different band across the three rooms: air quality 78, 160 and 320
    // are yellow, red and dark red; temperature 23, 31 and 12 are green, red, green; humidity 45,
    // 75 and 20 are green, blue and orange.
    serveDevices(R"([
        {"id":"s-a","name":"Study Air","type":"nimbrel","room_id":"r-a",
         "status":{"is_connected":true,"sensor_data":{"temperature":23,"humidity":45,"air_quality":78}}},
        {"id":"s-b","name":"Attic Air","type":"nimbrel","room_id":"r-b",
         "status":{"is_connected":true,"sensor_data":{"temperature":31,"humidity":75,"air_quality":160}}},
        {"id":"s-c","name":"Cellar Air","type":"nimbrel","room_id":"r-c",
         "status":{"is_connected":true,"sensor_data":{"temperature":12,"humidity":20,"air_quality":320}}}])");
    ASSERT_TRUE(openDashboard());
    for (const bool dark : {false, true}) {
        material::Theme::instance().setDark(dark);
        QTest::qWait(400); // the theme's blend
        for (const char* room : {"r-a", "r-b", "r-c"}) {
            for (const char* tileName : {"temperature", "humidity", "airQuality"}) {
                SCOPED_TRACE(std::string(dark ? "dark " : "light ") + room + " " + tileName);
                const QString tileObject = QStringLiteral("dashboard.room.%1.environment.%2")
                                               .arg(QLatin1String(room), QLatin1String(tileName));
                QQuickItem* tile = find(tileObject);
                QQuickItem* value = find(tileObject + QStringLiteral(".value"));
                ASSERT_TRUE(tile && value);
                const QImage picture = window->grabWindow();
                // The fill is sampled from a window grab 4 pixels below the tile's top centre, and
                // compared with the value's colour property rather than with pixels of the text.
                const QPoint inTile = tile->mapToScene(QPointF(tile->width() / 2, 4)).toPoint();
                const QColor fill = picture.pixelColor(inTile);
                const QColor text = value->property("color").value<QColor>();
                EXPECT_GE(material::color::contrastRatio(text.rgb(), fill.rgb()), 4.5)
                    << text.name().toStdString() << " on " << fill.name().toStdString();
            }
        }
        const QSize shown = window->size();
        // Pictures at two window sizes per theme. The window goes back to its shown size before
        // the next theme, so both contrast passes measure at the same size.
        for (const QSize size : {QSize(800, 600), QSize(1920, 1080)}) {
            window->resize(size);
            QTest::qWait(300);
            grab(QStringLiteral("dashboard-reading-tiles-%1-%2x%3.png")
                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                     .arg(size.width())
                     .arg(size.height()));
        }
        window->resize(shown);
    }
    material::Theme::instance().setDark(true);
}

// However the window was resized, the room card and everything on it stays inside the window.
TEST_F(DashboardTest, RoomCardsStayInsideTheWindowAfterEveryResize)
{
    serveUnits("[]");
    // The name is longer than a 1920-pixel card, so it must be elided at every size.
    serveRooms(
        R"([{"id":"r-a","name":"Study With A Long Name That Does Not Fit On One Card At All, Not Even On A Window Of Nineteen Hundred Pixels"}])");
    serveDevices(R"([{"id":"s-a","name":"Study Air","type":"nimbrel","room_id":"r-a",
        "status":{"is_connected":true,"sensor_data":{"temperature":23,"humidity":45,"air_quality":78}}}])");
    ASSERT_TRUE(openDashboard());
    ASSERT_TRUE(waitFor("dashboard.room.r-a.environment"));
    // The sizes grow, shrink back and then turn to portrait, so a layout that only fits after
    // growing would still fail. waitUntilSettled lets the layout finish before anything is
    // measured.
    for (const QSize size : {QSize(800, 600), QSize(1920, 1080), QSize(800, 600), QSize(600, 800)}) {
        window->resize(size);
        ASSERT_TRUE(testsupport::waitUntilSettled(window.get()));
        for (const char* part : {"dashboard.addRoom", "dashboard.room.r-a", "dashboard.room.r-a.name",
                                 "dashboard.room.r-a.environment", "dashboard.room.r-a.environment.airQuality"}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + part);
            QQuickItem* item = find(QString::fromLatin1(part));
            ASSERT_TRUE(item);
            // Each part's rectangle in scene coordinates must lie within 0..window width.
            const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_GE(shown.left(), 0);
            EXPECT_LE(shown.right(), size.width());
        }
        EXPECT_TRUE(find("dashboard.room.r-a.name")->property("truncated").toBool());
    }
}

TEST_F(DashboardTest, MarksLoadedDevicesFromTheFavourites)
{
    // Favourites come from the stored favorite_devices preference. The service's cache is cleared
    // before the load so this value is read, and again after the test so it does not reach later
    // tests.
    platform.preferences.setValue(QStringLiteral("favorite_devices"),
                                  QCborArray::fromStringList({QStringLiteral("d-sensor")}));
    core::FavoritesService::clearCacheForTesting();
    serveHome();
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    ASSERT_EQ(state->devices().size(), 4);
    for (const core::Device& device : state->devices())
        EXPECT_EQ(device.isFavorite, device.id == "d-sensor") << device.id.toStdString();
    core::FavoritesService::clearCacheForTesting();
}

TEST_F(DashboardTest, WithoutTheUnitListItShowsTheRoomsOfAllUnitsAndTheDevicesWithoutRooms)
{
    // A 500 from the unit list does not make an error view. Rooms are then requested with no query
    // at all, so rooms of every unit are listed.
    server.respond("GET", "/api/units", ScriptedResponse::json(500, R"({"message":"down"})"));
    serveRooms(R"([{"id":"r1","name":"Kitchen"}])");
    serveDevices(R"([{"id":"d1","name":"Kettle Plug","type":"quilvo","room_id":"r1"},
                     {"id":"d2","name":"Loose Switch","type":"orvane"},
                     {"id":"d3","name":"Old Sensor","type":"nimbrel","room_id":"r-gone"}])");
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->hasError());
    EXPECT_FALSE(find("dashboard.unitSwitcher"));
    for (const auto& request : server.requestsTo("/api/rooms"))
        EXPECT_FALSE(request.hasQuery) << request.target;
    // The kettle plug is a quilvo, which counts as a device but gives the kitchen no lights tile.
    EXPECT_EQ(textOf("dashboard.room.r1.deviceCount"), "1 device");
    EXPECT_FALSE(find("dashboard.room.r1.lights"));
    EXPECT_TRUE(waitFor("dashboard.devicesWithoutRooms"));
    // d2 has no room and d3's room r-gone is not loaded, so both are listed as devices without
    // rooms; d1's kitchen is loaded.
    EXPECT_TRUE(find("dashboard.deviceWithoutRoom.d2"));
    EXPECT_TRUE(find("dashboard.deviceWithoutRoom.d3"));
    EXPECT_FALSE(find("dashboard.deviceWithoutRoom.d1"));
}

// A long list of rooms and of devices without a room makes its rows as they scroll into
// view, not all of them when the dashboard opens.
TEST_F(DashboardTest, LongListsOfRoomsAndDevicesWithoutRoomsAreMadeAsTheyScrollIntoView)
{
    std::string rooms = "[";
    std::string devices = "[";
    // 1500 rooms and 1500 roomless devices, built as JSON text with a comma before every entry but
    // the first.
    for (int i = 0; i < 1500; ++i) {
        const std::string at = std::to_string(i);
        const std::string comma = i ? "," : "";
        rooms += comma + R"({"id":"r)" + at + R"(","name":"Room )" + at + R"("})";
        devices += comma + R"({"id":"d)" + at + R"(","name":"Loose )" + at + R"(","type":"quilvo"})";
    }
    serveUnits("[]");
    serveRooms(rooms + "]");
    serveDevices(devices + "]");
    ASSERT_TRUE(openDashboard());
    EXPECT_TRUE(waitFor("dashboard.room.r0"));
    // Only rows near the top exist after opening: neither the last room nor the roomless section
    // has been made.
    EXPECT_FALSE(find("dashboard.room.r1499"));
    EXPECT_FALSE(find("dashboard.devicesWithoutRooms"));
    EXPECT_FALSE(find("dashboard.deviceWithoutRoom.d0"));

    QQuickItem* list = waitFor("dashboard.list");
    ASSERT_TRUE(list);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    EXPECT_TRUE(waitFor("dashboard.deviceWithoutRoom.d1499"));
    EXPECT_FALSE(find("dashboard.room.r0"));
    // Index 1500 is the first row after the 1500 rooms, so positioning there makes the roomless
    // section's header and d0.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 1500), Q_ARG(int, 0));
    EXPECT_TRUE(waitFor("dashboard.devicesWithoutRooms"));
    EXPECT_TRUE(find("dashboard.deviceWithoutRoom.d0"));
}

TEST_F(DashboardTest, DevicesButNoRoomsWithoutAUnitInviteTheFirstRoom)
{
    serveUnits("[]");
    serveRooms("[]");
    serveDevices(R"([{"id":"d1","name":"Loose Switch","type":"orvane"}])");
    ASSERT_TRUE(openDashboard());
    EXPECT_EQ(textOf("dashboard.noRooms.title"), "No rooms yet");
    EXPECT_EQ(textOf("dashboard.noRooms.message"), "Create your first room to get started");
    EXPECT_TRUE(find("dashboard.deviceWithoutRoom.d1"));

    // No unit to put the room in.
    click(QStringLiteral("dashboard.noRooms.createRoom"));
    enterText(QStringLiteral("createRoomDialog.name"), QStringLiteral("Office"));
    click(QStringLiteral("createRoomDialog.create"));
    // Without a unit selected the dialog refuses with a 4-second snack bar and stays open.
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == "Please select a unit first before creating a room"; }));
    EXPECT_EQ(messenger->currentSnackBar()->durationMs, 4000);
    EXPECT_TRUE(find("createRoomDialog"));
    EXPECT_TRUE(server.requestsTo("/api/rooms").size() >= 1);
    // Every room request is a GET, so the refusal sent no POST.
    for (const auto& request : server.requestsTo("/api/rooms"))
        EXPECT_EQ(request.method, "GET");
}

TEST_F(DashboardTest, AFailedLoadShowsTheErrorViewWhoseRetryReloadsRoomsAndDevicesButNotUnits)
{
    serveHome();
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    // Unit requests are counted now so that the last check can count only those made afterwards.
    const std::size_t unitLoads = server.requestsTo("/api/units").size();

    // Offline: nothing listens at the server's address any more.
    core::ApiService& api = core::ApiService::instance();
    // The stored server_url is pointed at an address nothing listens on, and refreshBaseUrl makes
    // the API pick it up, so the reload fails with a connection error rather than a server reply.
    platform.preferences.setValue(QStringLiteral("server_url"), unreachableUrl());
    testsupport::awaitTask(api.refreshBaseUrl());
    pointAt(unreachableUrl());
    reload(state);
    EXPECT_TRUE(state->hasError());
    EXPECT_EQ(textOf("errorState.title"), "No Internet Connection");
    EXPECT_FALSE(find("dashboard.unitSwitcher")) << "the error view replaces the whole tab";

    // The real server's URL is restored before Retry, so the retried load can succeed.
    platform.preferences.setValue(QStringLiteral("server_url"), QString::fromStdString(server.baseUrl()));
    testsupport::awaitTask(api.refreshBaseUrl());
    pointAt(QString::fromStdString(server.baseUrl()));
    const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    click(QStringLiteral("errorState.retry"));
    ASSERT_TRUE(waitForReload(state, roomLoads));
    EXPECT_FALSE(state->hasError());
    EXPECT_TRUE(waitFor("dashboard.room.r-living"));
    // getRooms checks the unit against the unit list itself; the dashboard loads none.
    const std::size_t unitLoadsByRooms = server.requestsTo("/api/rooms").size() - roomLoads;
    // For example, two room requests after Retry must add exactly two unit requests, one per room
    // load, so the dashboard's reload itself fetched no unit list.
    EXPECT_EQ(server.requestsTo("/api/units").size(), unitLoads + unitLoadsByRooms);
}

TEST_F(DashboardTest, ABackendFailureIsTitledSomethingWentWrongAndKeepsTheOldData)
{
    serveHome();
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    // Only the devices fail; the earlier units and rooms replies stay scripted.
    server.respond("GET", "/api/devices", ScriptedResponse::json(500, "{}"));
    reload(state);
    EXPECT_EQ(textOf("errorState.title"), "Something went wrong");
    EXPECT_EQ(textOf("errorState.message"), "An unexpected error occurred. Please try again.");
    // The three rooms and four devices of serveHome's first load remain in the state behind the
    // error view.
    EXPECT_EQ(state->rooms().size(), 3);
    EXPECT_EQ(state->devices().size(), 4);
}

class LightsTest : public DashboardTest {
protected:
    // Haptic kinds in the order Haptics::performed reported them; tests clear it before the action
    // they check.
    QList<platform::Haptics::Kind> haptics;
    QMetaObject::Connection hapticsWatch;

    void SetUp() override
    {
        DashboardTest::SetUp();
        // The lambda captures this, so TearDown disconnects it before the fixture is destroyed.
        hapticsWatch = QObject::connect(&platform::Haptics::instance(), &platform::Haptics::performed,
                                        [this](platform::Haptics::Kind kind) { haptics.append(kind); });
    }
    void TearDown() override
    {
        QObject::disconnect(hapticsWatch);
        DashboardTest::TearDown();
    }
};

TEST_F(LightsTest, SwitchingARoomsLightsReloadsAndReportsTheReply)
{
    const struct {
        const char* reply;
        const char* message;
        bool partial;
    } cases[] = {
        {R"({"lights_controlled":2,"errors":[],"offline_devices":[]})", "Turned on 2 lights", false},
        {R"({"lights_controlled":1})", "Turned on 1 light", false},
        {R"({"lights_controlled":1,"errors":["x"],"offline_devices":[{"device_id":"d"}]})",
         "Turned on 1 light. 1 device(s) offline.", true},
        {R"({"lights_controlled":0,"errors":["x","y"]})", "Turned on 0 lights. 2 error(s).", true},
    };
    // Living's lights are all off in serveHome, so every tap sends action "on".
    serveHome();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.reply);
        // Each case scripts its own reply and reopens the dashboard. Snack bars and haptics are
        // cleared so that each case sees only its own.
        server.respond("POST", "/api/rooms/r-living/lights/control", ScriptedResponse::json(200, entry.reply));
        dashboard::DashboardScreenState* state = openDashboard();
        ASSERT_TRUE(state);
        messenger->clearSnackBars();
        haptics.clear();
        const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
        click(QStringLiteral("dashboard.room.r-living.lights"));
        ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
        EXPECT_EQ(snackBarText(), QString::fromLatin1(entry.message));
        EXPECT_GT(server.requestsTo("/api/rooms").size(), roomLoads) << "the tab reloads before it reports";
        const material::SnackBar& bar = *messenger->currentSnackBar();
        // Replies with errors or offline devices stay 3000 ms on the error-container colour; full
        // successes stay 2000 ms.
        EXPECT_EQ(bar.durationMs, entry.partial ? 3000 : 2000);
        if (entry.partial) {
            EXPECT_EQ(bar.backgroundColor, material::Theme::instance().errorContainer());
        }
        const auto posts = server.requestsTo("/api/rooms/r-living/lights/control");
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(nlohmann::json::parse(posts.back().body), nlohmann::json({{"action", "on"}}));
        EXPECT_EQ(haptics, QList<platform::Haptics::Kind>{platform::Haptics::Kind::mediumImpact});
        // resetStack ends each case, so the next openDashboard shows a fresh page.
        resetStack();
    }
}

TEST_F(LightsTest, LightsThatAreOnAreSwitchedOff)
{
    serveHome();
    // Scripting the devices again replaces serveHome's list: one living switch with one light on,
    // so the tile reads On and the tap sends "off".
    serveDevices(R"([{"id":"d","name":"Switch","type":"orvane","room_id":"r-living","is_connected":true,
        "status":{"is_connected":true,"gangs":[{"name":"Light 1","state":"on"},{"name":"Light 2","state":"off"}]}}])");
    server.respond("POST", "/api/rooms/r-living/lights/control",
                   ScriptedResponse::json(200, R"({"lights_controlled":2})"));
    ASSERT_TRUE(openDashboard());
    EXPECT_EQ(textOf("dashboard.room.r-living.lights.state"), "On");
    click(QStringLiteral("dashboard.room.r-living.lights"));
    // The count in the text is the reply's lights_controlled, 2, not the one gang that was on.
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == "Turned off 2 lights"; }));
    EXPECT_EQ(nlohmann::json::parse(server.requestsTo("/api/rooms/r-living/lights/control").at(0).body),
              nlohmann::json({{"action", "off"}}));
}

TEST_F(LightsTest, AFailedSwitchIsReportedWithoutReloading)
{
    serveHome();
    server.respond("POST", "/api/rooms/r-living/lights/control", ScriptedResponse::json(500, "{}"));
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    click(QStringLiteral("dashboard.room.r-living.lights"));
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    // The failure text carries the error's message, on the error colour for 2000 ms.
    EXPECT_EQ(snackBarText(), "Failed to toggle lights: An unexpected error occurred. Please try again.");
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().error());
    EXPECT_EQ(messenger->currentSnackBar()->durationMs, 2000);
    // No room request follows a failed command, unlike a command that was answered.
    EXPECT_EQ(server.requestsTo("/api/rooms").size(), roomLoads);
}

TEST_F(LightsTest, ACommandWhoseConnectionBrokeShowsTheFailureThenWhatTheServerHolds)
{
    serveHome();
    // The shared flag is written by the POST handler and read by the devices handler, so the
    // devices reply tells whether the server ran the command. std::atomic is used because the
    // handlers and the test body may run on different threads.
    auto carriedOut = std::make_shared<std::atomic<bool>>(false);
    server.respond("POST", "/api/rooms/r-living/lights/control", [carriedOut](const testsupport::RecordedRequest&) {
        carriedOut->store(true);
        // The connection is reset without an answer, so the client sees a network failure although
        // the server carried the command out.
        return ScriptedResponse::stalled(ScriptedResponse::Stall::resetUnanswered);
    });
    server.respond("GET", "/api/devices", [carriedOut](const testsupport::RecordedRequest&) {
        const char* state = carriedOut->load() ? "on" : "off";
        return ScriptedResponse::json(
            200, std::string(R"([{"id":"d","name":"Switch","type":"orvane","room_id":"r-living","is_connected":true,
                 "status":{"is_connected":true,"gangs":[{"name":"Light 1","state":")") +
                     state + R"("}]}}])");
    });
    ASSERT_TRUE(openDashboard());
    EXPECT_EQ(textOf("dashboard.room.r-living.lights.state"), "Off");
    const std::size_t deviceLoads = server.requestsTo("/api/devices").size();
    click(QStringLiteral("dashboard.room.r-living.lights"));
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(
        snackBarText(),
        "Failed to toggle lights: Network connection failed. Please check your internet connection and try again.");
    // After the failure the tab reloads the devices once and shows On, as the server holds it.
    ASSERT_TRUE(waitUntil([&] { return textOf("dashboard.room.r-living.lights.state") == "On"; }));
    EXPECT_EQ(server.requestsTo("/api/devices").size(), deviceLoads + 1);
    // Exactly one POST shows the command was not sent again after the failure.
    EXPECT_EQ(server.requestsTo("/api/rooms/r-living/lights/control").size(), 1u);
}

TEST_F(LightsTest, AReplyOfTheWrongShapeIsAFailureAfterTheReload)
{
    serveHome();
    // errors as a string makes lightsReport throw core::TypeFailure, so the reply becomes a
    // failure text.
    server.respond("POST", "/api/rooms/r-living/lights/control", ScriptedResponse::json(200, R"({"errors":"many"})"));
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    click(QStringLiteral("dashboard.room.r-living.lights"));
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_TRUE(snackBarText().startsWith("Failed to toggle lights: ")) << snackBarText().toStdString();
    // The reload ran before the reply was read, since the room count still grew.
    EXPECT_GT(server.requestsTo("/api/rooms").size(), roomLoads);
}

TEST_F(LightsTest, AnOfflineLightsTileIgnoresTaps)
{
    serveHome();
    ASSERT_TRUE(openDashboard());
    // The bedroom switch is offline in serveHome. The 300 ms wait gives a tap time to send a
    // request; neither a request nor a haptic follows.
    click(QStringLiteral("dashboard.room.r-bed.lights"));
    QTest::qWait(300);
    EXPECT_TRUE(server.requestsTo("/api/rooms/r-bed/lights/control").empty());
    EXPECT_TRUE(haptics.isEmpty());
}

TEST_F(DashboardTest, CreatesARoomInTheSelectedUnit)
{
    serveHome();
    server.respond("POST", "/api/rooms",
                   ScriptedResponse::json(201, R"({"room":{"id":"r-new","name":"Office","unit_id":"u-home"}})"));
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);

    click(QStringLiteral("dashboard.addRoom"));
    ASSERT_TRUE(waitFor("createRoomDialog"));
    // A name of spaces only is refused and the dialog stays.
    enterText(QStringLiteral("createRoomDialog.name"), QStringLiteral("   "));
    click(QStringLiteral("createRoomDialog.create"));
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == "Please enter a room name"; }));
    EXPECT_TRUE(find("createRoomDialog"));

    // The padded name is trimmed, as the POST body below shows "Office".
    enterText(QStringLiteral("createRoomDialog.name"), QStringLiteral("  Office "));
    click(QStringLiteral("createRoomDialog.type"));
    // Index 4 of the type menu is "office" in the order of roomTypeChoices.
    click(QStringLiteral("createRoomDialog.type.4"));
    // Clearing the snack bars lets the next wait match only the success message.
    messenger->clearSnackBars();
    const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    EXPECT_EQ(find("createRoomDialog.type")->property("currentValue").toString(), "office");
    // The menu takes the next click while it closes.
    ASSERT_TRUE(waitUntil([&] { return !find("createRoomDialog.type.4"); }));
    // The extra wait lets the menu finish closing, so the Create click is not taken by it.
    QTest::qWait(300);
    click(QStringLiteral("createRoomDialog.create"));
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == "Room created successfully!"; }))
        << snackBarText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !find("createRoomDialog"); }));

    std::vector<RecordedRequest> posts;
    for (const auto& request : server.requestsTo("/api/rooms"))
        if (request.method == "POST")
            posts.push_back(request);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(posts[0].body),
              nlohmann::json({{"name", "Office"}, {"type", "office"}, {"unit_id", "u-home"}}));
    // The POST is recorded under /api/rooms too, so roomLoads + 1 makes the wait require a GET
    // after it.
    EXPECT_TRUE(waitForReload(state, roomLoads + 1));
}

TEST_F(DashboardTest, TheRoomDialogPutsTheFilledCreateLeftOfCancel)
{
    serveHome();
    ASSERT_TRUE(openDashboard());
    click(QStringLiteral("dashboard.addRoom"));
    ASSERT_TRUE(waitFor("createRoomDialog"));
    QQuickItem* create = find(QStringLiteral("createRoomDialog.create"));
    QQuickItem* cancel = find(QStringLiteral("createRoomDialog.cancel"));
    ASSERT_TRUE(create && cancel);
    // Compares the buttons' left edges in scene coordinates; a smaller x puts Create to the left.
    EXPECT_LT(create->mapToScene(QPointF(0, 0)).x(), cancel->mapToScene(QPointF(0, 0)).x());
}

TEST_F(DashboardTest, AFailedRoomCreationKeepsTheDialogAndItsInput)
{
    serveHome();
    server.respond("POST", "/api/rooms", ScriptedResponse::json(500, "{}"));
    ASSERT_TRUE(openDashboard());
    click(QStringLiteral("dashboard.addRoom"));
    enterText(QStringLiteral("createRoomDialog.name"), QStringLiteral("Attic"));
    click(QStringLiteral("createRoomDialog.create"));
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), "Failed to create room: An unexpected error occurred. Please try again.");
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().error());
    EXPECT_TRUE(find("createRoomDialog"));
    // A failed POST leaves the dialog open with the typed name.
    EXPECT_EQ(find("createRoomDialog.name")->property("text").toString(), "Attic");

    // Cancel closes it; the next opening starts empty.
    click(QStringLiteral("createRoomDialog.cancel"));
    ASSERT_TRUE(waitUntil([&] { return !find("createRoomDialog"); }));
    click(QStringLiteral("dashboard.addRoom"));
    ASSERT_TRUE(waitFor("createRoomDialog"));
    EXPECT_EQ(find("createRoomDialog.name")->property("text").toString(), "");
    // After Cancel, a new dialog starts with an empty name and the first room type, bedroom.
    EXPECT_EQ(find("createRoomDialog.type")->property("currentValue").toString(), "bedroom");
}

TEST_F(DashboardTest, TheUnitSheetChangesTheSelectionAndReloadsOnlyForAnotherUnit)
{
    serveHome();
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);
    auto& provider = providers->read<core::UnitProvider>();

    // The selected unit again: the sheet closes, nothing reloads.
    std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    click(QStringLiteral("dashboard.unitSwitcher"));
    ASSERT_TRUE(waitFor("unitSelectorSheet"));
    EXPECT_TRUE(find("unitSelectorSheet.unit.u-home")->property("selected").toBool());
    EXPECT_FALSE(find("unitSelectorSheet.unit.u-flat")->property("selected").toBool());
    // The sheet shows a unit's address as its subtitle.
    EXPECT_EQ(find("unitSelectorSheet.unit.u-flat")->property("subtitle").toString(), "4 Quay Street");
    click(QStringLiteral("unitSelectorSheet.unit.u-home"));
    ASSERT_TRUE(waitUntil([&] { return !messenger->hasModal(); }));
    // The 200 ms give a reload time to start; the unchanged room count shows choosing the selected
    // unit reloads nothing.
    QTest::qWait(200);
    EXPECT_EQ(server.requestsTo("/api/rooms").size(), roomLoads);

    // Rooms and devices for City Flat are scripted before it is picked, so the load it starts
    // reads them.
    serveRooms(R"([{"id":"r-flat","name":"Studio","unit_id":"u-flat"}])");
    serveDevices("[]");
    click(QStringLiteral("dashboard.unitSwitcher"));
    click(QStringLiteral("unitSelectorSheet.unit.u-flat"));
    ASSERT_TRUE(waitForReload(state, roomLoads));
    EXPECT_EQ(provider.selectedUnit()->id, "u-flat");
    // The new rooms request carries unit_id u-flat, and the switcher shows the flat's name.
    EXPECT_EQ(unitIdOf(server.requestsTo("/api/rooms").back()), "u-flat");
    EXPECT_EQ(textOf("unitSwitcher.label"), "City Flat");
    EXPECT_EQ(textOf("dashboard.room.r-flat.name"), "Studio");
}

TEST_F(DashboardTest, TheUnitSheetOfFiveHundredUnitsMakesRowsOnlyInView)
{
    dashboard::DashboardScreenState* state = openWithFiveHundredUnits(0);
    ASSERT_TRUE(state);
    const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    // A second tap while the sheet's rows are being made opens no second sheet.
    click(QStringLiteral("dashboard.unitSwitcher"));
    // Calling showUnitSelector right after the click repeats a tap while the first sheet is still
    // being built; a modal count of 1 shows the second call opened nothing.
    state->showUnitSelector();
    QQuickItem* list = waitFor("unitSelectorSheet.list");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor("unitSelectorSheet.unit.u0"));
    QTest::qWait(100);
    EXPECT_EQ(messenger->modalCount(), 1);
    const QString rows = QStringLiteral("^unitSelectorSheet\\.unit\\.");
    // Fewer than 100 of the 500 rows exist at the top of the list and again at its end, so rows
    // are made only around the view.
    EXPECT_LT(testsupport::countNamed(list, rows), 100);

    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(waitFor("unitSelectorSheet.unit.u499"));
    EXPECT_LT(testsupport::countNamed(list, rows), 100);
    // Rooms for u499 are scripted before it is clicked, so its load returns them.
    serveRooms(R"([{"id":"r-last","name":"Attic","unit_id":"u499"}])");
    click(QStringLiteral("unitSelectorSheet.unit.u499"));
    ASSERT_TRUE(waitForReload(state, roomLoads));
    EXPECT_EQ(providers->read<core::UnitProvider>().selectedUnit()->id, "u499");
}

// The sheet opens with the focus on the selected unit, far down the list and so not made until
// it is brought into view; the arrows walk the units and Enter picks one.
TEST_F(DashboardTest, TheUnitSheetOpensOnTheSelectedUnitFarDownAndTheArrowsPick)
{
    dashboard::DashboardScreenState* state = openWithFiveHundredUnits(450);
    ASSERT_TRUE(state);
    // takeKeyboard gives the window key focus, so the key clicks below reach it.
    ASSERT_TRUE(takeKeyboard());
    const auto focused = [&] { return focusedName(); };
    waitFor("dashboard.unitSwitcher")->forceActiveFocus(Qt::TabFocusReason);
    // Return on the focused switcher opens the sheet, as a tap does.
    QTest::keyClick(window.get(), Qt::Key_Return);
    QQuickItem* list = waitFor("unitSelectorSheet.list");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return focused() == "unitSelectorSheet.unit.u450"; }))
        << "the focus is on " << focused();
    const auto focusedInView = [&] { return focusedWithin(list); };
    EXPECT_TRUE(waitUntil(focusedInView)) << "the selected unit is out of view";
    // Tab keeps to the sheet's one stop.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "unitSelectorSheet.unit.u450");
    QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "unitSelectorSheet.unit.u450");

    // Thirty Down presses move the focus from u450 to u480, one row each, and the list keeps the
    // focused row in view.
    for (int press = 0; press < 30; ++press)
        QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(focused(), "unitSelectorSheet.unit.u480");
    EXPECT_TRUE(focusedInView());
    const std::size_t roomLoads = server.requestsTo("/api/rooms").size();
    serveRooms(R"([{"id":"r-far","name":"Cellar","unit_id":"u480"}])");
    // Return picks the focused unit and starts a rooms load for u480.
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForReload(state, roomLoads));
    EXPECT_EQ(providers->read<core::UnitProvider>().selectedUnit()->id, "u480");
}

TEST_F(LightsTest, AnOlderLoadThatEndsLastDoesNotReplaceTheSelectedUnitsRooms)
{
    serveHome();
    dashboard::DashboardScreenState* state = openDashboard();
    ASSERT_TRUE(state);

    // The light switch answers late, and its reload of Home answers later still, while the
    // user picks the other unit in the sheet.
    server.respond("POST", "/api/rooms/r-living/lights/control", [](const RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return ScriptedResponse::json(200, R"({"lights_controlled":2})");
    });
    server.respond("GET", "/api/rooms", [](const RecordedRequest& request) {
        const auto items = request.queryItems();
        const auto unit = items.find("unit_id");
        if (unit != items.end() && unit->second == "u-flat")
            return ScriptedResponse::json(200, R"({"rooms":[{"id":"r-flat","name":"Studio","unit_id":"u-flat"}]})");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return ScriptedResponse::json(200, R"({"rooms":[{"id":"r-living","name":"Living Room","unit_id":"u-home"}]})");
    });
    // No devices, so each load's result is decided by its rooms alone.
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"({"devices":[]})"));

    click(QStringLiteral("dashboard.room.r-living.lights"));
    click(QStringLiteral("dashboard.unitSwitcher"));
    QQuickItem* flat = waitFor("unitSelectorSheet.unit.u-flat");
    ASSERT_TRUE(flat);
    // Wait until the light reply has started the slow reload of Home under the sheet.
    ASSERT_TRUE(waitUntil([&] { return state->loading(); }));
    click(flat);
    // The light report comes after Home's slow reload, so it marks that reload's end. 8000 ms
    // leaves room for both sleeps.
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == "Turned on 2 lights"; }, 8000));
    QTest::qWait(300);
    EXPECT_FALSE(state->loading());
    // The state keeps the flat's one room, so the later-ending load for Home did not replace it.
    ASSERT_EQ(state->rooms().size(), 1);
    EXPECT_EQ(state->rooms().first().id, "r-flat");
}

TEST_F(DashboardTest, TheAirTileOpensTheDetailsOfTheRoomsSensor)
{
    serveHome();
    ASSERT_TRUE(openDashboard());
    click(QStringLiteral("dashboard.room.r-living.environment.airQuality"));
    ASSERT_TRUE(waitFor("aqiDetailScreen"));
    // The living sensor's air quality 50 is Good. Its particulates 12.3, 40 and 8 are shown to one
    // decimal.
    EXPECT_EQ(textOf("aqiDetailScreen.aqi"), "50");
    EXPECT_EQ(textOf("aqiDetailScreen.band"), "Good");
    EXPECT_EQ(textOf("aqiDetailScreen.pm.0.value"), QString::fromUtf8("12.3 µg/m³"));
    EXPECT_EQ(textOf("aqiDetailScreen.pm.1.value"), QString::fromUtf8("40.0 µg/m³"));
    EXPECT_EQ(textOf("aqiDetailScreen.pm.2.value"), QString::fromUtf8("8.0 µg/m³"));
    EXPECT_EQ(textOf("aqiDetailScreen.recommendation.0"), "Enjoy outdoor activities as usual");
    // Good has three recommendations, so there is no item with index 3.
    EXPECT_FALSE(find("aqiDetailScreen.recommendation.3"));

    // The temperature tile has no action.
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return !find("aqiDetailScreen"); }));
    const int depth = navigator->depth();
    click(QStringLiteral("dashboard.room.r-living.environment.temperature"));
    QTest::qWait(300);
    // The navigator depth is unchanged, so the temperature tile pushed no page.
    EXPECT_EQ(navigator->depth(), depth);
}

TEST_F(DashboardTest, TheDetailsPageShowsTheHazardousBandWithFiveRecommendations)
{
    // resetStack first, so the details page is shown on its own.
    resetStack();
    ASSERT_TRUE(showPage(QStringLiteral("qrc:/Draviks/Dashboard/AQIDetailScreen.qml"),
                         {{"aqi", 0.0}, {"pm25", 0.0}, {"pm10", 0.0}, {"pm1", 0.0}}));
    // An index of 0 is still in the Good band.
    EXPECT_EQ(textOf("aqiDetailScreen.aqi"), "0");
    EXPECT_EQ(textOf("aqiDetailScreen.band"), "Good");
    resetStack();
    ASSERT_TRUE(showPage(QStringLiteral("qrc:/Draviks/Dashboard/AQIDetailScreen.qml"),
                         {{"aqi", 312.0}, {"pm25", 151.0}, {"pm10", 355.0}, {"pm1", 101.0}}));
    EXPECT_EQ(textOf("aqiDetailScreen.band"), "Hazardous");
    // Hazardous has five recommendations; the fifth is waited for, since the list may make its
    // rows after the page shows.
    EXPECT_TRUE(waitFor("aqiDetailScreen.recommendation.4"));
    EXPECT_EQ(textOf("aqiDetailScreen.recommendation.4"),
              "Seek medical attention if experiencing breathing difficulties");
    // The title bar's back control closes it.
    click(QStringLiteral("aqiDetailScreen.bar.leading"));
    EXPECT_TRUE(waitUntil([&] { return !find("aqiDetailScreen"); }));
}

} // namespace

TEST_F(DashboardTest, ScrollingAThousandRoomsToTheEndAndBackKeepsMemoryFlat)
{
    std::string rooms = "[";
    std::string devices = "[";
    // Each of the 1000 rooms gets a switch with a light on and a connected sensor, so every card
    // carries both a lights tile and an environment tile.
    for (int i = 0; i < 1000; ++i) {
        const std::string id = std::to_string(i);
        rooms += std::string(i ? "," : "") + R"({"id":"r)" + id + R"(","name":"Room )" + id + R"("})";
        devices +=
            std::string(i ? "," : "") + R"({"id":"s)" + id + R"(","name":"Switch )" + id +
            R"(","type":"orvane","room_id":"r)" + id +
            R"(","is_connected":true,"status":{"gangs":[{"name":"Light","state":"on","connected_to":"light"}]}},)" +
            R"({"id":"a)" + id + R"(","name":"Air )" + id + R"(","type":"nimbrel","room_id":"r)" + id +
            R"(","status":{"is_connected":true,"sensor_data":{"temperature":21.5,"humidity":40,"air_quality":30}}})";
    }
    serveUnits("[]");
    serveRooms(rooms + "]");
    serveDevices(devices + "]");
    ASSERT_TRUE(openDashboard());
    QQuickItem* list = waitFor("dashboard.list");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor("dashboard.room.r0"));

    // The first pass makes what every card shares (glyphs, shaders, pooled delegates).
    ASSERT_TRUE(testsupport::scrollToEnd(list));
    EXPECT_TRUE(find("dashboard.room.r999"));
    // Resident memory is measured only after the first pass, then across two more scrolls to the
    // end.
    const qint64 before = testsupport::residentBytes();
    ASSERT_TRUE(testsupport::scrollToEnd(list));
    ASSERT_TRUE(testsupport::scrollToEnd(list));
    const qint64 grown = testsupport::residentBytes() - before;
    // The allowed growth is 32 × 1024 × 1024 bytes, that is 32 MiB.
    EXPECT_LT(grown, 32 * 1024 * 1024) << "grew by " << grown / 1024 << " KiB";
}
