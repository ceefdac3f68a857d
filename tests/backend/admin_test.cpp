// The admin console's lists, soft registration and assignment to electricians.

#include "backend_fixture.h"

using nlohmann::json;

// Signs in as the demo admin once per test, and every admin request below carries that token.
class AdminTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The base SetUp must run first, because it starts the server that this sign-in talks to.
        token_ = adminToken();
    }

    // Finds a device by id in the admin's full list, or returns null when the list does not hold
    // it; the delete test relies on that null to tell a removed device from a kept one.
    json adminDevice(const std::string& id) { return recordIn("/api/admin/devices", token_, "devices", id); }

    std::string token_;
};

TEST_F(AdminTest, TheDeviceListHoldsEveryDeviceWithItsStage)
{
    const auto answer = call("GET", "/api/admin/devices", token_);
    ASSERT_EQ(answer.status, 200);
    // The total field has to agree with the length of the array that comes with it.
    EXPECT_EQ(answer.json["total"], answer.json["devices"].size());
    std::map<std::string, int> stages;
    for (const auto& d : answer.json["devices"])
        ++stages[d["registration_status"]];
    // The demo data has 12 devices: 2 registered, 1 assigned and 9 installed. The assigned one
    // belongs to the demo electrician's user, and a registered one carries an empty user_id rather
    // than none.
    EXPECT_EQ(stages["registered"], 2);
    EXPECT_EQ(stages["assigned"], 1);
    EXPECT_EQ(stages["installed"], 9);
    EXPECT_EQ(adminDevice("QLV-9C4E11")["user_id"], backend::demoElectrician.id);
    EXPECT_EQ(adminDevice("ORV-7F21A9")["user_id"], "");
}

TEST_F(AdminTest, TheUserListCountsDevicesAndHoldsNoSecrets)
{
    const auto answer = call("GET", "/api/admin/users", token_);
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json["total"], 3);
    for (const auto& user : answer.json["users"]) {
        // Only the demo owner's count is pinned, at 9 devices, but every user must come with a
        // string email.
        if (user["id"] == backend::demoOwner.id) {
            EXPECT_EQ(user["device_count"], 9);
        }
        EXPECT_TRUE(user["email"].is_string());
    }
    // The raw body is searched rather than the parsed JSON, so any key or value containing these
    // words, at any depth, fails the test.
    EXPECT_EQ(answer.body.find("salt"), std::string::npos);
    EXPECT_EQ(answer.body.find("password"), std::string::npos);
}

TEST_F(AdminTest, ElectricianRecordsPointAtTheirUserAccounts)
{
    const auto answer = call("GET", "/api/admin/electricians", token_);
    ASSERT_EQ(answer.status, 200);
    // There is exactly one electrician record; its own id differs from the user id it points at,
    // and its one assigned device is QLV-9C4E11.
    EXPECT_EQ(answer.json["total"], 1);
    const auto& electrician = answer.json["electricians"][0];
    EXPECT_EQ(electrician["id"], backend::demoElectricianRecord);
    EXPECT_EQ(electrician["user_id"], backend::demoElectrician.id);
    EXPECT_EQ(electrician["name"], backend::demoElectrician.name);
    EXPECT_EQ(electrician["assigned_devices"], 1);
}

TEST_F(AdminTest, SoftRegistrationAddsARegisteredDeviceOnce)
{
    const json body = {{"device_id", "ORV-AB12CD"}, {"device_type", "orvane"}, {"switch_type", "Orvane-AB12"}};
    // Success is 201, and the new device is registered, of the given type and owned by no one.
    const auto answer = call("POST", "/api/admin/devices/soft-register", token_, body);
    ASSERT_EQ(answer.status, 201) << answer.body;
    const auto device = adminDevice("ORV-AB12CD");
    EXPECT_EQ(device["registration_status"], "registered");
    EXPECT_EQ(device["type"], "orvane");
    EXPECT_EQ(device["user_id"], "");

    // Sending the same body again is refused with 409 and this exact message.
    const auto twice = call("POST", "/api/admin/devices/soft-register", token_, body);
    EXPECT_EQ(twice.status, 409);
    EXPECT_EQ(twice.message(), "Device already registered");
}

TEST_F(AdminTest, RefusedSoftRegistrationsAddNothing)
{
    // Each body is wrong in one way only: an unknown device type, a path-like id, an empty id, or
    // no id at all.
    const std::vector<json> bodies = {
        {{"device_id", "X-1"}, {"device_type", "lamp"}, {"switch_type", "X"}},
        {{"device_id", "../x"}, {"device_type", "orvane"}, {"switch_type", "X"}},
        {{"device_id", ""}, {"device_type", "orvane"}, {"switch_type", "X"}},
        {{"device_type", "orvane"}, {"switch_type", "X"}},
    };
    // The totals are compared, so a request that answered 400 but still stored a device is caught.
    const auto before = call("GET", "/api/admin/devices", token_).json["total"];
    for (const auto& body : bodies)
        EXPECT_EQ(call("POST", "/api/admin/devices/soft-register", token_, body).status, 400) << body.dump();
    EXPECT_EQ(call("GET", "/api/admin/devices", token_).json["total"], before);
}

TEST_F(AdminTest, AnAssignedDeviceGoesToTheElectrician)
{
    // The path takes the electrician record's id; the refused cases below show that the user id
    // gets 404.
    const auto answer = call("POST", "/api/admin/electricians/electrician-1001/devices", token_,
                             json{{"device_ids", {"ORV-7F21A9"}},
                                  {"assignment_notes", "Front porch"},
                                  {"expected_installation_date", "2024-05-03T09:00:00.000Z"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    // The device moves from registered to assigned under the electrician's user id, and the notes
    // and date are stored exactly as they were sent.
    const auto device = adminDevice("ORV-7F21A9");
    EXPECT_EQ(device["registration_status"], "assigned");
    EXPECT_EQ(device["user_id"], backend::demoElectrician.id);
    EXPECT_EQ(device["assignment_notes"], "Front porch");
    EXPECT_EQ(device["expected_installation_date"], "2024-05-03T09:00:00.000Z");

    bool seen = false;
    // The electrician sees the handed-out device in their own device list.
    for (const auto& d : listOf("/api/devices", electricianToken(), "devices"))
        seen = seen || d["id"] == "ORV-7F21A9";
    EXPECT_TRUE(seen);
}

TEST_F(AdminTest, RefusedAssignmentsChangeNoDevice)
{
    struct Case {
        const char* electrician;
        json body;
        int status;
    };
    // Each case pairs a request with the status it must get. In the first two cases, ORV-7F21A9
    // could be assigned on its own, so the whole batch must fail without assigning it.
    const std::vector<Case> cases = {
        {"electrician-1001", {{"device_ids", {"ORV-7F21A9", "dev-living-switch"}}}, 409},
        {"electrician-1001", {{"device_ids", {"ORV-7F21A9", "ORV-NOWHERE"}}}, 400},
        {"electrician-1001", {{"device_ids", json::array()}}, 400},
        {"electrician-1001", {{"device_ids", {"ORV-7F21A9"}}, {"expected_installation_date", "soon"}}, 400},
        {"electrician-1001", {{"device_ids", {"ORV-7F21A9"}}, {"priority", 1}}, 400},
        {backend::demoElectrician.id, {{"device_ids", {"ORV-7F21A9"}}}, 404},
    };
    // The whole body text is compared, so any change to any device shows, including a partial
    // assignment.
    const auto before = call("GET", "/api/admin/devices", token_).body;
    for (const auto& c : cases) {
        const auto answer =
            call("POST", std::string("/api/admin/electricians/") + c.electrician + "/devices", token_, c.body);
        EXPECT_EQ(answer.status, c.status) << c.body.dump();
    }
    EXPECT_EQ(call("GET", "/api/admin/devices", token_).body, before);
}

// The admin's registry keeps what it handed out: an electrician's delete of an assigned device
// returns it unassigned; an owner's delete of their installed device removes it.
TEST_F(AdminTest, DeletingADeviceKeepsTheRegistryWhole)
{
    struct Case {
        const char* name;
        // The token is fetched while the case list is built, so both sign-ins happen before any
        // delete.
        std::string holder; // token of the account that deletes
        const char* device;
        // Whether the admin's list still holds the device after the delete.
        bool stays;
    };
    const std::vector<Case> cases = {
        {"the electrician's assigned device", electricianToken(), "QLV-9C4E11", true},
        {"the owner's installed device", ownerToken(), "dev-spare-outlet", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call("DELETE", std::string("/api/devices/") + c.device, c.holder).status, 200);
        // Either way, the device disappears from the list of the account that deleted it.
        EXPECT_TRUE(recordIn("/api/devices", c.holder, "devices", c.device).is_null());
        const auto device = adminDevice(c.device);
        // ASSERT stops the test here, so a missing device's fields are never read.
        ASSERT_EQ(!device.is_null(), c.stays);
        if (!c.stays)
            continue;
        // A device that comes back is fully reset: registered, no user, and the
        // assigned_electrician_id key removed rather than emptied.
        EXPECT_EQ(device["registration_status"], "registered");
        EXPECT_EQ(device["user_id"], "");
        EXPECT_FALSE(device.contains("assigned_electrician_id"));
    }
    // Once QLV-9C4E11 has come back, the electrician's count drops from 1 to 0.
    const auto electrician = call("GET", "/api/admin/electricians", token_).json["electricians"][0];
    EXPECT_EQ(electrician["assigned_devices"], 0);
    // Back in the registry, the device can be handed out again.
    EXPECT_EQ(
        call("POST", "/api/admin/electricians/electrician-1001/devices", token_, json{{"device_ids", {"QLV-9C4E11"}}})
            .status,
        200);
}
