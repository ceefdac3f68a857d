// Rooms with their light control, and units.

#include "backend_fixture.h"

using nlohmann::json;

// Every request in these tests is sent as the owner. The tests expect the starting data to have
// five rooms, two units, and three rooms and six devices in unit-home.
class RoomsUnitsTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The token is taken before any test body runs, so the helpers below can use it without
        // checking for it.
        token_ = ownerToken();
    }

    // The query is appended as given, for example "?unit_id=unit-rental". Ids keep the order of
    // the returned list, so comparing against a vector also checks their order.
    std::vector<std::string> roomIds(const std::string& query = "")
    {
        std::vector<std::string> ids;
        for (const auto& room : listOf("/api/rooms" + query, token_, "rooms"))
            ids.push_back(room["id"]);
        return ids;
    }

    // Picks one unit out of the owner's "units" list. The deletion test expects a null json once
    // the unit is no longer listed.
    json unit(const std::string& id) { return recordIn("/api/units", token_, "units", id); }

    std::string token_;
};

TEST_F(RoomsUnitsTest, RoomsAreListedAllOrByUnit)
{
    // Later tests compare against these five rooms to show that a refused request or a unit
    // deletion changed nothing.
    EXPECT_EQ(roomIds().size(), 5u);
    EXPECT_EQ(roomIds("?unit_id=unit-rental"), (std::vector<std::string>{"room-guest", "room-lounge"}));
    // An empty unit_id is expected to act as no filter at all. An unknown id, as below, gets 404
    // instead.
    EXPECT_EQ(roomIds("?unit_id="), roomIds());
    const auto unknown = call("GET", "/api/rooms?unit_id=unit-nowhere", token_);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.message(), "Unit not found");

    // The first room of unit-home, whose device_ids must come back in exactly this order.
    const auto living = call("GET", "/api/rooms?unit_id=unit-home", token_).json["rooms"][0];
    EXPECT_EQ(living["unit_id"], "unit-home");
    EXPECT_EQ(living["device_ids"], json::array({"dev-living-switch", "dev-living-purifier", "dev-living-sensor"}));
}

TEST_F(RoomsUnitsTest, ARoomIsCreatedInAUnitOrWithoutOne)
{
    // The name is sent with spaces around it to check that the stored name is trimmed to "Study".
    const auto inUnit =
        call("POST", "/api/rooms", token_, json{{"name", " Study "}, {"type", "office"}, {"unit_id", "unit-home"}});
    ASSERT_EQ(inUnit.status, 201) << inUnit.body;
    EXPECT_EQ(inUnit.json["room"]["name"], "Study");
    EXPECT_EQ(inUnit.json["room"]["unit_id"], "unit-home");
    EXPECT_EQ(inUnit.json["room"]["device_ids"], json::array());
    // back() checks that a new room is listed after the unit's existing rooms.
    EXPECT_EQ(roomIds("?unit_id=unit-home").back(), inUnit.json["room"]["id"]);

    const auto loose = call("POST", "/api/rooms", token_, json{{"name", "Attic"}, {"type", "other"}});
    ASSERT_EQ(loose.status, 201);
    EXPECT_TRUE(loose.json["room"]["unit_id"].is_null());
    // unit-home starts with three rooms, so four counts Study but not Attic, which has no unit.
    EXPECT_EQ(unit("unit-home")["room_count"], 4);
}

TEST_F(RoomsUnitsTest, RefusedRoomsAreNotCreated)
{
    // Each body breaks one rule: a type the server refuses, a blank name, no name, an unknown
    // unit, and a unit_id that is a number rather than a string.
    const std::vector<json> bodies = {
        {{"name", "Den"}, {"type", "den"}},
        {{"name", "  "}, {"type", "other"}},
        {{"type", "other"}},
        {{"name", "Den"}, {"type", "other"}, {"unit_id", "unit-nowhere"}},
        {{"name", "Den"}, {"type", "other"}, {"unit_id", 7}},
    };
    for (const auto& body : bodies)
        EXPECT_EQ(call("POST", "/api/rooms", token_, body).status, 400) << body.dump();
    // Still five rooms, so none of the refused bodies left a room behind.
    EXPECT_EQ(roomIds().size(), 5u);
}

TEST_F(RoomsUnitsTest, ARoomMovesToAnotherUnit)
{
    // After the move, unit-rental is expected to keep only room-guest.
    const auto answer = call("PUT", "/api/rooms/room-lounge", token_, json{{"unit_id", "unit-home"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(roomIds("?unit_id=unit-rental"), std::vector<std::string>{"room-guest"});
    EXPECT_EQ(call("PUT", "/api/rooms/room-lounge", token_, json{{"unit_id", "unit-nowhere"}}).status, 400);
    // An empty body is refused, so unit_id has to be sent.
    EXPECT_EQ(call("PUT", "/api/rooms/room-lounge", token_, json::object()).status, 400);
    // An unknown room gives 404, while an unknown target unit gives 400.
    EXPECT_EQ(call("PUT", "/api/rooms/room-nowhere", token_, json{{"unit_id", "unit-home"}}).status, 404);
}

TEST_F(RoomsUnitsTest, RoomLightsSwitchEveryLightGangAndReportOfflineSwitches)
{
    // room-living's switch has three gangs and only two of them drive lights. So lights_controlled
    // is 2, and the third gang keeps its "on" state.
    const auto off = call("POST", "/api/rooms/room-living/lights/control", token_, json{{"action", "off"}});
    ASSERT_EQ(off.status, 200) << off.body;
    EXPECT_EQ(off.json["lights_controlled"], 2);
    EXPECT_EQ(off.json["errors"], json::array());
    EXPECT_EQ(off.json["offline_devices"], json::array());
    EXPECT_EQ(gang(token_, "dev-living-switch", 0)["state"], "off");
    EXPECT_EQ(gang(token_, "dev-living-switch", 1)["state"], "off");
    EXPECT_EQ(gang(token_, "dev-living-switch", 2)["state"], "on"); // the fan is no light

    // The kitchen switch is offline. It is listed in offline_devices, adds nothing to
    // lights_controlled, and its first gang stays "off".
    const auto kitchen = call("POST", "/api/rooms/room-kitchen/lights/control", token_, json{{"action", "on"}});
    ASSERT_EQ(kitchen.status, 200);
    EXPECT_EQ(kitchen.json["lights_controlled"], 0);
    ASSERT_EQ(kitchen.json["offline_devices"].size(), 1u);
    EXPECT_EQ(kitchen.json["offline_devices"][0]["device_id"], "dev-kitchen-switch");
    EXPECT_EQ(gang(token_, "dev-kitchen-switch", 0)["state"], "off");

    // Actions are matched exactly: upper-case "ON" is refused along with "toggle".
    for (const char* action : {"ON", "toggle"}) {
        const auto refused = call("POST", "/api/rooms/room-living/lights/control", token_, json{{"action", action}});
        EXPECT_EQ(refused.status, 400) << action;
    }
}

TEST_F(RoomsUnitsTest, UnitsCarryTheirCountsAndTheFirstUnitIsTheDefault)
{
    const auto home = unit("unit-home");
    EXPECT_EQ(home["is_default"], true);
    EXPECT_EQ(home["room_count"], 3);
    EXPECT_EQ(home["device_count"], 6);
    EXPECT_EQ(unit("unit-rental")["is_default"], false);

    // A fresh owner has no units yet, so their first unit becomes the default and their second
    // does not.
    const auto other = newOwner("first-unit@example.test");
    const auto created =
        call("POST", "/api/units", other, json{{"name", "Flat"}, {"type", "home"}, {"address", "1 High St"}});
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.json["unit"]["is_default"], true);
    EXPECT_EQ(created.json["unit"]["room_count"], 0);
    EXPECT_EQ(created.json["unit"]["device_count"], 0);
    // No description was sent, so it is expected to be null rather than an empty string.
    EXPECT_TRUE(created.json["unit"]["description"].is_null());
    const auto second = call("POST", "/api/units", other, json{{"name", "Shop"}, {"type", "office"}});
    EXPECT_EQ(second.json["unit"]["is_default"], false);
}

TEST_F(RoomsUnitsTest, RefusedUnitsAreNotCreated)
{
    // Refused here are an unknown type, an empty name, a missing name and an unknown field,
    // "floors".
    for (const auto& body : std::vector<json>{{{"name", "X"}, {"type", "castle"}},
                                              {{"name", ""}, {"type", "home"}},
                                              {{"type", "home"}},
                                              {{"name", "X"}, {"type", "home"}, {"floors", 2}}}) {
        EXPECT_EQ(call("POST", "/api/units", token_, body).status, 400) << body.dump();
    }
    // The total stays at the two starting units.
    EXPECT_EQ(call("GET", "/api/units", token_).json["total"], 2);
}

TEST_F(RoomsUnitsTest, AnEditChangesOnlyWhatIsSentAndARefusedOneNothing)
{
    // An empty address is expected to clear the stored one to null. Type and is_default are not
    // sent, so they keep their values.
    const auto edited = call("PUT", "/api/units/unit-home", token_, json{{"name", "Maple Home"}, {"address", ""}});
    ASSERT_EQ(edited.status, 200) << edited.body;
    const auto home = unit("unit-home");
    EXPECT_EQ(home["name"], "Maple Home");
    EXPECT_EQ(home["type"], "home");
    EXPECT_TRUE(home["address"].is_null());
    EXPECT_EQ(home["is_default"], true);

    // These are the same kinds of bodies that creation refuses. After them the name must still
    // read "Maple Home".
    for (const auto& body :
         std::vector<json>{{{"name", "X"}, {"type", "castle"}}, {{"name", ""}}, {{"name", "Y"}, {"floors", 2}}}) {
        EXPECT_EQ(call("PUT", "/api/units/unit-home", token_, body).status, 400) << body.dump();
    }
    EXPECT_EQ(unit("unit-home")["name"], "Maple Home");
    // Editing an unknown unit gives 404, not 400.
    EXPECT_EQ(call("PUT", "/api/units/unit-none", token_, json{{"name", "Z"}}).status, 404);
}

TEST_F(RoomsUnitsTest, DeletingTheDefaultUnitKeepsItsRoomsAndPassesTheDefaultOn)
{
    const auto answer = call("DELETE", "/api/units/unit-home", token_);
    ASSERT_EQ(answer.status, 200) << answer.body;
    // The deleted unit no longer appears in the list, so the lookup yields null.
    EXPECT_TRUE(unit("unit-home").is_null());
    // With unit-home gone, unit-rental becomes the default.
    EXPECT_EQ(unit("unit-rental")["is_default"], true);
    // Rooms outlive their unit: there are still five in all, and unit-rental keeps its two.
    EXPECT_EQ(roomIds().size(), 5u);
    EXPECT_EQ(roomIds("?unit_id=unit-rental").size(), 2u);

    // A second delete of the same unit finds nothing and gets 404.
    const auto again = call("DELETE", "/api/units/unit-home", token_);
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.message(), "Unit not found");
}
