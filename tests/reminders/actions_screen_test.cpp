/*
 * Drives the Actions tab against a scripted server. SetUp signs in and routes the device, room,
 * unit, reminder and automation list requests to fixed JSON. The device and room handlers read the
 * `devicesJson` and `roomsJson` members each time a request arrives, so a test can change those
 * strings after SetUp and before the screen loads. The JSON builders produce list entries with due
 * times relative to now. `openTab`, `selectSubTab` and `waitForReload` each block until the screen
 * reaches a state, and return false or null when it never does.
 */
#include "actions_screen_test.h"

#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

namespace testsupport {

namespace {

// Adds `seconds` (negative for the past) to the current UTC time and formats it without a zone
// suffix. For example, `scheduledIn(3600)` gives the UTC time one hour from now.
std::string scheduledIn(qint64 seconds)
{
    // The backend's reminder times are UTC without a zone.
    return QDateTime::currentDateTimeUtc()
        .addSecs(seconds)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        .toStdString();
}

} // namespace

void ActionsScreenTest::SetUp()
{
    ScreenTest::SetUp();
    // A fatal failure in the base setup leaves nothing to sign in to, so the rest is skipped.
    if (HasFatalFailure())
        return;
    signIn(2);
    // The switch has three gangs and the second one has no name. The purifier in the bedroom also
    // carries a gangs status.
    devicesJson = R"({"devices":[
        {"id":"dev-switch","name":"Living switch","type":"orvane","room_id":"room-living","is_connected":true,
         "status":{"gangs":[{"name":"Ceiling","connected_to":"light"},{"connected_to":"fan"},{"name":"Lamp","connected_to":"socket"}]}},
        {"id":"dev-fan","name":"Ceiling fan","type":"fan","room_id":"room-living","is_connected":false},
        {"id":"dev-sensor","name":"Living sensor","type":"nimbrel","room_id":"room-living","is_connected":true},
        {"id":"dev-purifier","name":"Bedroom purifier","type":"quilvo","room_id":"room-bed","is_connected":true,
         "status":{"gangs":[{"name":"Not a switch"}]}}]})";
    roomsJson = R"({"rooms":[{"id":"room-living","name":"Living Room","user_id":"u1"},
                             {"id":"room-bed","name":"Bedroom","user_id":"u1"}]})";
    // The handler captures `this` and reads `devicesJson` at request time, not at registration, so
    // later assignments change what the screen receives.
    server.respond("GET", "/api/devices",
                   [this](const RecordedRequest&) { return ScriptedResponse::json(200, devicesJson); });
    server.respond("GET", "/api/rooms",
                   [this](const RecordedRequest&) { return ScriptedResponse::json(200, roomsJson); });
    server.respond("GET", "/api/units",
                   ScriptedResponse::json(200, R"({"units":[{"id":"unit-home","name":"Home","is_default":true}]})"));
    // Both lists start empty; a test calls these again to serve its own entries.
    serveReminders(R"({"reminders":[]})");
    serveAutomations(R"({"automations":[]})");
}

std::string ActionsScreenTest::reminderJson(const std::string& id, const std::string& name, const std::string& status,
                                            const std::string& deviceId, qint64 secondsFromNow,
                                            const std::string& gangIndex)
{
    // Values are spliced in unescaped, so they must not contain quotes. `gangIndex` goes in
    // unquoted as a raw JSON literal, for example "null" or "[0,2]". The action is always "on",
    // and `created_at` is one day (86400 s) in the past.
    return R"({"id":")" + id + R"(","name":")" + name + R"(","status":")" + status + R"(","device_id":")" + deviceId +
           R"(","action":"on","scheduled_time":")" + scheduledIn(secondsFromNow) + R"(","created_at":")" +
           scheduledIn(-86400) + R"(","gang_index":)" + gangIndex + "}";
}

std::string ActionsScreenTest::automationJson(const std::string& id, const std::string& name, const std::string& status,
                                              const std::string& roomId, const std::string& actionType)
{
    // Only the id, name, status, room and action vary. The source device, the temperature trigger
    // above 25 and the zero trigger count are fixed.
    return R"({"id":")" + id + R"(","name":")" + name + R"(","status":")" + status + R"(","room_id":")" + roomId +
           R"(","device_id":"dev-fan","trigger_type":"temperature","condition":"above","threshold":25,"action":")" +
           actionType + R"(","created_at":"2026-01-01T10:00:00Z","trigger_count":0})";
}

void ActionsScreenTest::serveReminders(const std::string& listJson)
{
    server.respond("GET", "/api/reminders", ScriptedResponse::json(200, listJson));
}

void ActionsScreenTest::serveAutomations(const std::string& listJson)
{
    server.respond("GET", "/api/automations", ScriptedResponse::json(200, listJson));
}

void ActionsScreenTest::selectHome()
{
    core::Unit home;
    home.id = QStringLiteral("unit-home");
    home.name = QStringLiteral("Home");
    home.isDefault = true;
    // Sets the unit in the provider directly instead of through a unit request.
    providers->read<core::UnitProvider>().setUnits({home});
}

reminders::RemindersScreenState* ActionsScreenTest::openTab()
{
    QQuickItem* page = showPage(QString::fromLatin1(kRemindersScreen));
    if (!page)
        return nullptr;
    auto* state = page->findChild<reminders::RemindersScreenState*>();
    // Returns null if the page, its state object or the end of the first load is missing.
    if (!state || !waitUntil([&] { return !state->loading(); }))
        return nullptr;
    return state;
}

bool ActionsScreenTest::selectSubTab(reminders::RemindersScreenState* state, int index)
{
    if (!waitUntil([&] { return messenger->modalCount() == 0; }))
        return false;
    // Even after the modal count reaches zero, the event loop gets a fixed pause before the click.
    QTest::qWait(100);
    click(QStringLiteral("reminders.tabs.%1").arg(index));
    return waitUntil([&] { return state->currentTab() == index; });
}

bool ActionsScreenTest::waitForReload(reminders::RemindersScreenState* state, std::size_t automationRequestsBefore)
{
    // Both parts are needed: `loading` is already false before the new request goes out. For
    // example, with `automationRequestsBefore` 1, the wait needs a second automations request and
    // then the end of its load.
    return waitUntil(
        [&] { return server.requestsTo("/api/automations").size() > automationRequestsBefore && !state->loading(); });
}

} // namespace testsupport
