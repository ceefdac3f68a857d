// The owner's devices: the shapes the screens read, switching, editing and deletion.

#include "backend_fixture.h"

using nlohmann::json;

// The owner's token is taken in SetUp. post, device and gangOf all read or change the owner's
// devices with it.
class DevicesTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        token_ = ownerToken();
    }

    Answer post(const std::string& path, const json& body) { return call("POST", path, token_, body); }
    json device(const std::string& id) { return ownerDevice(token_, id); }
    json gangOf(const std::string& id, size_t index) { return gang(token_, id, index); }

    std::string token_;
};

TEST_F(DevicesTest, TheListHoldsTheOwnersDevicesInTheShapesTheScreensRead)
{
    const auto answer = call("GET", "/api/devices", token_);
    ASSERT_EQ(answer.status, 200);
    // "total" must equal the number of entries actually returned.
    EXPECT_EQ(answer.json["total"], answer.json["devices"].size());
    std::set<std::string> types;
    for (const auto& d : answer.json["devices"]) {
        EXPECT_EQ(d["user_id"], backend::demoOwner.id);
        EXPECT_TRUE(d["status"]["is_connected"].is_boolean());
        EXPECT_TRUE(d["battery_level"].is_number_integer());
        types.insert(d["type"]);
        // Only "orvane" devices carry gangs. Each gang must hold all five keys the screens read.
        if (d["type"] == "orvane") {
            for (const auto& g : d["status"]["gangs"]) {
                for (const char* key : {"name", "state", "endpoints", "supported_types", "datapoint_id"})
                    EXPECT_TRUE(g.contains(key)) << d["id"] << " " << key;
            }
        }
    }
    // The demo seed holds exactly these three device types, so adding a type to the seed breaks
    // this expectation.
    EXPECT_EQ(types, (std::set<std::string>{"orvane", "nimbrel", "quilvo"}));

    // The demo's fan gang on the living switch starts at level 2.
    EXPECT_EQ(gangOf("dev-living-switch", 2)["level"], 2);
    const auto sensor = device("dev-living-sensor");
    EXPECT_TRUE(sensor["status"]["sensor_data"]["temperature"].is_number());
    EXPECT_TRUE(sensor["status"]["sensor_data"]["pm2_5"].is_number());
    EXPECT_EQ(device("dev-living-purifier")["status"]["battery_level"], 76);
}

TEST_F(DevicesTest, AWholeSwitchTurnsEveryGangOnAndOff)
{
    // The states run on, then off, so the second pass proves off reaches every gang even after
    // they were all on.
    for (const char* state : {"on", "off"}) {
        const auto answer = post("/api/devices/dev-living-switch/toggle", {{"state", state}});
        ASSERT_EQ(answer.status, 200) << answer.body;
        const auto gangs = device("dev-living-switch")["status"]["gangs"];
        for (const auto& g : gangs)
            EXPECT_EQ(g["state"], state);
    }
    // A purifier's whole-device toggle sets its "power" field rather than gang states.
    ASSERT_EQ(post("/api/devices/dev-living-purifier/toggle", {{"state", "off"}}).status, 200);
    EXPECT_EQ(device("dev-living-purifier")["status"]["power"], "off");
}

TEST_F(DevicesTest, AGangSwitches)
{
    // The answer carries the updated device, and a fresh read is checked as well. This proves the
    // change is both returned and kept.
    const auto answer = post("/api/devices/dev-living-switch/gang/1/toggle", {{"gang_index", 1}, {"state", "on"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json["device"]["status"]["gangs"][1]["state"], "on");
    EXPECT_EQ(gangOf("dev-living-switch", 1)["state"], "on");
}

TEST_F(DevicesTest, RefusedSwitchingChangesNothing)
{
    struct Case {
        const char* path;
        json body;
        int status;
    };
    // The cases, in order, cover: a body index that differs from the path, an index given as a
    // string, a state in capitals, and a gang that does not exist (404). Next come a non-string
    // state, an empty body, and the kitchen switch refused with 409 for both whole and gang
    // toggles. Then a sensor that cannot be switched, an unknown device, fan levels 4 and 1.5, and
    // fan routes aimed at gang 0.
    const std::vector<Case> cases = {
        {"/api/devices/dev-living-switch/gang/1/toggle", {{"gang_index", 2}, {"state", "on"}}, 400},
        {"/api/devices/dev-living-switch/gang/1/toggle", {{"gang_index", "1"}, {"state", "on"}}, 400},
        {"/api/devices/dev-living-switch/gang/1/toggle", {{"gang_index", 1}, {"state", "ON"}}, 400},
        {"/api/devices/dev-living-switch/gang/9/toggle", {{"gang_index", 9}, {"state", "on"}}, 404},
        {"/api/devices/dev-living-switch/toggle", {{"state", true}}, 400},
        {"/api/devices/dev-living-switch/toggle", {}, 400},
        {"/api/devices/dev-kitchen-switch/toggle", {{"state", "on"}}, 409},
        {"/api/devices/dev-kitchen-switch/gang/0/toggle", {{"gang_index", 0}, {"state", "on"}}, 409},
        {"/api/devices/dev-living-sensor/toggle", {{"state", "on"}}, 400},
        {"/api/devices/dev-missing/toggle", {{"state", "on"}}, 404},
        {"/api/devices/dev-living-switch/fan/2/speed", {{"level", 4}}, 400},
        {"/api/devices/dev-living-switch/fan/2/speed", {{"level", 1.5}}, 400},
        {"/api/devices/dev-living-switch/fan/0/speed", {{"level", 1}}, 400},
        {"/api/devices/dev-living-switch/fan/0/toggle", {{"state", "off"}}, 400},
    };
    // The list is kept as raw text and compared byte for byte at the end, so any change made by a
    // refused request shows.
    const auto before = call("GET", "/api/devices", token_).body;
    for (const auto& c : cases) {
        const auto answer = post(c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << c.path << " " << c.body.dump();
        EXPECT_FALSE(answer.message().empty());
    }
    // callRaw sends the text as it stands. Unquoted keys make it invalid JSON, which must be a 400
    // like the other refusals.
    const auto notJson = callRaw("POST", "/api/devices/dev-living-switch/toggle", token_, "{state: on}");
    EXPECT_EQ(notJson.status, 400);
    EXPECT_EQ(call("GET", "/api/devices", token_).body, before);
}

TEST_F(DevicesTest, FanSpeedAndFanSwitchKeepStateAndLevelTogether)
{
    // A fan level above 0 turns the gang on, and level 0 turns it off.
    ASSERT_EQ(post("/api/devices/dev-living-switch/fan/2/speed", {{"level", 3}}).status, 200);
    EXPECT_EQ(gangOf("dev-living-switch", 2)["level"], 3);
    EXPECT_EQ(gangOf("dev-living-switch", 2)["state"], "on");

    ASSERT_EQ(post("/api/devices/dev-living-switch/fan/2/speed", {{"level", 0}}).status, 200);
    EXPECT_EQ(gangOf("dev-living-switch", 2)["state"], "off");

    ASSERT_EQ(post("/api/devices/dev-living-switch/fan/2/toggle", {{"state", "on"}}).status, 200);
    // Switching the fan on from level 0 gives level 1, and switching it off sets the level back to
    // 0. State and level never disagree.
    EXPECT_EQ(gangOf("dev-living-switch", 2)["level"], 1);
    ASSERT_EQ(post("/api/devices/dev-living-switch/fan/2/toggle", {{"state", "off"}}).status, 200);
    EXPECT_EQ(gangOf("dev-living-switch", 2)["level"], 0);
    EXPECT_EQ(gangOf("dev-living-switch", 2)["state"], "off");
}

TEST_F(DevicesTest, AnEditTakesNamesAndLoadsButKeepsWhatTheDeviceOwns)
{
    auto gangs = device("dev-living-switch")["status"]["gangs"];
    gangs[0]["name"] = "Reading Light";
    gangs[1]["connected_to"] = "lightbulb";
    // The edit takes names and connected_to from the gangs but ignores their state. It keeps each
    // gang's datapoint_id even when the body leaves it out; gang 1 keeps 102.
    gangs[1]["state"] = "on"; // a stale copy must not switch anything
    gangs[1].erase("datapoint_id");
    const auto answer = call("PUT", "/api/devices/dev-living-switch", token_,
                             json{{"name", "Lounge Switch"}, {"gangs", gangs}, {"room_id", "room-bedroom"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    const auto after = device("dev-living-switch");
    EXPECT_EQ(after["name"], "Lounge Switch");
    EXPECT_EQ(after["room_id"], "room-bedroom");
    // room_name follows the new room_id; it is not taken from the request.
    EXPECT_EQ(after["room_name"], "Master Bedroom");
    EXPECT_EQ(after["status"]["gangs"][0]["name"], "Reading Light");
    EXPECT_EQ(after["status"]["gangs"][1]["connected_to"], "lightbulb");
    EXPECT_EQ(after["status"]["gangs"][1]["state"], "off");
    EXPECT_EQ(after["status"]["gangs"][1]["datapoint_id"], 102);

    // A null room_id takes the device out of its room. A body without name or gangs leaves those
    // as they were.
    ASSERT_EQ(call("PUT", "/api/devices/dev-living-switch", token_, json{{"room_id", nullptr}}).status, 200);
    EXPECT_TRUE(device("dev-living-switch")["room_id"].is_null());
}

TEST_F(DevicesTest, RefusedEditsChangeNothing)
{
    newOwner("neighbour@example.test");
    const auto gangs = device("dev-living-switch")["status"]["gangs"];
    // Gang 2 is the fan, so connecting it as a light is refused. missingGang is one gang short,
    // which is refused because the count must match.
    auto fanAsLight = gangs;
    fanAsLight[2]["connected_to"] = "light";
    auto missingGang = gangs;
    // On a JSON array, erase with an index removes that element, here the last one.
    missingGang.erase(missingGang.size() - 1);
    // The cases, in order: an empty name, an unknown key, a short gang list, a fan relabelled as a
    // light, an unknown room, and gangs that are plain numbers.
    const std::vector<json> bodies = {
        {{"name", ""}},
        {{"name", "Ok"}, {"colour", "red"}},
        {{"name", "Ok"}, {"gangs", missingGang}},
        {{"name", "Ok"}, {"gangs", fanAsLight}},
        {{"name", "Ok"}, {"room_id", "room-nowhere"}},
        {{"name", "Ok"}, {"gangs", json::array({1, 2, 3, 4})}},
    };
    const auto before = call("GET", "/api/devices", token_).body;
    for (const auto& body : bodies) {
        const auto answer = call("PUT", "/api/devices/dev-living-switch", token_, body);
        EXPECT_EQ(answer.status, 400) << body.dump();
    }
    // A sensor has no gangs, so even an empty gang list is refused.
    EXPECT_EQ(call("PUT", "/api/devices/dev-living-sensor", token_, json{{"gangs", json::array()}}).status, 400);
    EXPECT_EQ(call("GET", "/api/devices", token_).body, before);
}

TEST_F(DevicesTest, DeletingADeviceTakesItsRemindersAndAutomationsWithIt)
{
    // Deleting the device removes it from the list, drops its reminders and the automations it
    // triggers, and takes it out of its room's device_ids.
    ASSERT_EQ(call("DELETE", "/api/devices/dev-bedroom-switch", token_).status, 200);
    for (const auto& d : listOf("/api/devices", token_, "devices"))
        EXPECT_NE(d["id"], "dev-bedroom-switch");
    for (const auto& r : listOf("/api/reminders", token_, "reminders"))
        EXPECT_NE(r["device_id"], "dev-bedroom-switch");
    for (const auto& a : listOf("/api/automations", token_, "automations"))
        EXPECT_NE(a["source_device_id"], "dev-bedroom-switch");
    // rooms[1] relies on the bedroom being the home unit's second room, which the id check below
    // confirms.
    const auto bedroom = call("GET", "/api/rooms?unit_id=unit-home", token_).json["rooms"][1];
    EXPECT_EQ(bedroom["id"], "room-bedroom");
    EXPECT_EQ(bedroom["device_ids"], json::array({"dev-bedroom-sensor"}));

    // A second delete finds nothing and answers 404 with a fixed message.
    const auto again = call("DELETE", "/api/devices/dev-bedroom-switch", token_);
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.message(), "Device not found");
}
