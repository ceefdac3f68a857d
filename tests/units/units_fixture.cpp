/*
 * Builds the backend's units answer from UnitJson values and gives the units screen tests their
 * fixture. SetUp installs the app's route table, resets the page stack and signs in. serveUnits
 * scripts the list request plus one update answer per unit, and tests call it again mid-test to
 * change what the next load returns. openUnits shows the list page and waits for its first load,
 * and unitLoads counts the GETs the server recorded for the list path. waitForSnackBar dismisses
 * other snack bars until the wanted text shows.
 */
#include "units_fixture.h"

#include "features/app/routes.h"
#include "features/units/units_list_page_real_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <nlohmann/json.hpp>

namespace unitstest {

namespace {

// Every unit gets the same owner id and timestamps, and address is the only optional key: an empty
// one is left out rather than sent as an empty string.
nlohmann::json unitObject(const UnitJson& unit)
{
    nlohmann::json object{
        {"id", unit.id},
        {"user_id", "owner-1"},
        {"name", unit.name},
        {"type", unit.type},
        {"is_default", unit.isDefault},
        {"created_at", "2026-01-02T03:04:05Z"},
        {"updated_at", "2026-01-02T03:04:05Z"},
        {"room_count", unit.rooms},
        {"device_count", unit.devices},
    };
    if (!unit.address.empty())
        object["address"] = unit.address;
    return object;
}

} // namespace

std::string unitsAnswer(const std::vector<UnitJson>& units)
{
    nlohmann::json list = nlohmann::json::array();
    for (const UnitJson& unit : units)
        list.push_back(unitObject(unit));
    // Wraps the array under a units key, so an empty vector still yields a units key holding an
    // empty array, which the empty-state test serves.
    return nlohmann::json{{"units", list}}.dump();
}

core::Unit unitOf(const UnitJson& unit)
{
    // Goes through the same JSON text the fake server would send and re-parses it as ordered_json,
    // so the model is built by its own fromJson rather than by setting fields by hand.
    return core::Unit::fromJson(nlohmann::ordered_json::parse(unitObject(unit).dump()));
}

void UnitsScreenTest::SetUp()
{
    ScreenTest::SetUp();
    navigator->setRoutes(app::routeTable());
    resetStack(); // a page below, so that the pages under test can be left
    signIn(2);
}

void UnitsScreenTest::serveUnits(const std::vector<UnitJson>& units)
{
    server.respond("GET", "/api/units", testsupport::ScriptedResponse::json(200, unitsAnswer(units)));
    // Each served unit also gets a success answer for its update, so an edit sheet can save
    // without further setup.
    for (const UnitJson& unit : units)
        server.respond("PUT", "/api/units/" + unit.id,
                       testsupport::ScriptedResponse::json(200, R"({"message":"Unit updated"})"));
}

size_t UnitsScreenTest::unitLoads() const
{
    size_t loads = 0;
    for (const auto& request : server.requestsTo("/api/units"))
        loads += request.method == "GET" ? 1 : 0;
    return loads;
}

units::UnitsListPageRealState* UnitsScreenTest::openUnits()
{
    QQuickItem* page = showPage(QStringLiteral("qrc:/Draviks/Units/UnitsListPageReal.qml"));
    if (!page)
        return nullptr;
    auto* state = page->findChild<units::UnitsListPageRealState*>();
    // Returns null both when the page has no state object and when the load does not end within
    // waitUntil's limit, so callers need only assert the pointer.
    if (!state || !waitUntil([&] { return !state->loading(); }))
        return nullptr;
    return state;
}

bool UnitsScreenTest::waitForSnackBar(const QString& text)
{
    return waitUntil([&] {
        if (snackBarText() == text)
            return true;
        // Hiding a snack bar with other text lets a later one take its place, so an earlier
        // message does not hold the screen until the wait times out.
        if (messenger->currentSnackBar())
            messenger->hideCurrentSnackBar();
        return false;
    });
}

} // namespace unitstest
