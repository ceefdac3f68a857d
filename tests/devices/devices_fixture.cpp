/*
 * Sets up the devices-tab tests on top of the screen fixture. SetUp clears the favourites cache,
 * signs in, routes /add-device to a QML page, scripts empty units, rooms and devices answers, and
 * appends each haptic kind the platform reports to haptics. TearDown drops that connection. The
 * serve helpers wrap a JSON array in the object key each endpoint returns, and openDevices returns
 * the screen's state only once its first load is over.
 */
#include "devices_fixture.h"

#include "core/services/favorites_service.h"
#include "features/devices/devices_screen_state.h"
#include "material/navigation/navigator.h"

namespace testsupport {

void DevicesTest::SetUp()
{
    ScreenTest::SetUp();
    // Cleared before anything loads, so favourites cached by an earlier test cannot mark cards in
    // this one.
    core::FavoritesService::clearCacheForTesting();
    signIn(2);
    navigator->setRoutes({
        {QStringLiteral("/add-device"),
         [](const QVariant&) {
             return material::Page{QUrl(QStringLiteral("qrc:/stand_ins/UnitsList.qml")), {}};
         }},
    });
    serveUnits("[]");
    serveRooms("[]");
    serveDevices("[]");
    // The connection is kept so TearDown can cut it before the fixture is gone; otherwise the
    // singleton would call a lambda holding a dead this.
    hapticsConnection_ = QObject::connect(&platform::Haptics::instance(), &platform::Haptics::performed,
                                          [this](platform::Haptics::Kind kind) { haptics.append(kind); });
}

void DevicesTest::TearDown()
{
    QObject::disconnect(hapticsConnection_);
    ScreenTest::TearDown();
}

void DevicesTest::serveDevices(const std::string& devicesJson)
{
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"({"devices":)" + devicesJson + "}"));
}

std::string numberedRooms(int count, const std::string& idPrefix)
{
    std::string rooms = "[";
    for (int i = 0; i < count; ++i)
        rooms += std::string(i ? "," : "") + R"({"id":")" + idPrefix + std::to_string(i) + R"(","name":"Room )" +
                 std::to_string(i) + R"("})";
    return rooms + "]";
}

void DevicesTest::serveRooms(const std::string& roomsJson)
{
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":)" + roomsJson + "}"));
}

void DevicesTest::serveUnits(const std::string& unitsJson)
{
    server.respond("GET", "/api/units", ScriptedResponse::json(200, R"({"units":)" + unitsJson + "}"));
}

void DevicesTest::answerPost(const std::string& path, int status)
{
    server.respond("POST", path, ScriptedResponse::json(status, R"({"success":true})"));
}

devices::DevicesScreenState* DevicesTest::openDevices()
{
    QQuickItem* page = showPage(QStringLiteral("qrc:/Draviks/Devices/DevicesScreen.qml"));
    if (!page)
        return nullptr;
    auto* state = page->findChild<devices::DevicesScreenState*>();
    // Returns null if the page has no state object or its loading flag never drops within
    // waitUntil's limit.
    if (!state || !waitUntil([&] { return !state->loading(); }))
        return nullptr;
    return state;
}

} // namespace testsupport
