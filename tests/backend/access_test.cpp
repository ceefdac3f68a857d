// Who may call what: bearer tokens, the admin role, and owners kept to their own records.

#include "backend_fixture.h"

#include <regex>
#include <sys/stat.h>

using nlohmann::json;

namespace {

// One entry in the endpoint tables; a null body means the call is sent with an empty body rather
// than the JSON text null.
struct Endpoint {
    const char* method;
    const char* path;
    json body;
};

// Every endpoint that needs a signed-in user, with a body that would be accepted.
const std::vector<Endpoint>& signedInEndpoints()
{
    // Built once on first use and shared by every test. Each body is valid on its own, so a
    // refusal seen with these entries comes from the access check and not from input validation.
    // Every path that names a record uses one of the id prefixes the stranger test scans for.
    static const std::vector<Endpoint> endpoints = {
        {"POST", "/auth/logout", nullptr},
        {"GET", "/api/profile", nullptr},
        {"PUT", "/api/profile", {{"mobile", "123"}}},
        {"GET", "/api/devices", nullptr},
        {"PUT", "/api/devices/dev-living-switch", {{"name", "X"}}},
        {"DELETE", "/api/devices/dev-spare-outlet", nullptr},
        {"POST", "/api/devices/dev-living-purifier/toggle", {{"state", "off"}}},
        {"POST", "/api/devices/dev-living-switch/gang/1/toggle", {{"gang_index", 1}, {"state", "on"}}},
        {"POST", "/api/devices/dev-living-switch/fan/2/speed", {{"level", 3}}},
        {"POST", "/api/devices/dev-living-switch/fan/2/toggle", {{"state", "off"}}},
        {"GET", "/api/devices/dev-living-switch/consumption?range=day", nullptr},
        {"GET", "/api/devices/dev-living-switch/consumption/live", nullptr},
        {"GET", "/api/devices/dev-living-switch/consumption/export", nullptr},
        {"GET", "/api/rooms", nullptr},
        {"POST", "/api/rooms", {{"name", "Study"}, {"type", "office"}, {"unit_id", "unit-home"}}},
        {"PUT", "/api/rooms/room-lounge", {{"unit_id", "unit-home"}}},
        {"POST", "/api/rooms/room-living/lights/control", {{"action", "off"}}},
        {"GET", "/api/units", nullptr},
        {"POST", "/api/units", {{"name", "Office"}, {"type", "office"}}},
        {"PUT", "/api/units/unit-rental", {{"name", "Lake House"}}},
        {"DELETE", "/api/units/unit-rental", nullptr},
        {"GET", "/api/reminders", nullptr},
        {"POST",
         "/api/reminders",
         {{"device_id", "dev-living-switch"},
          {"gang_index", json::array()},
          {"action", "on"},
          {"scheduled_time", "2024-05-02T08:00:00.000Z"},
          {"name", "Wake"},
          {"status", "scheduled"},
          {"is_multi_action", false}}},
        {"DELETE", "/api/reminders/reminder-evening", nullptr},
        {"GET", "/api/automations", nullptr},
        {"POST",
         "/api/automation",
         {{"source_device_id", "dev-bedroom-switch"},
          {"targets", {{{"target_device_id", "dev-bedroom-switch"}}}},
          {"sensor_type", "humidity"},
          {"condition", "above"},
          {"threshold", 90},
          {"action", "on"},
          {"name", "Dry"},
          {"enabled", true}}},
        {"PUT", "/api/automations/automation-cool", {{"enabled", false}}},
        {"DELETE", "/api/automations/automation-dry", nullptr},
    };
    return endpoints;
}

const std::vector<Endpoint>& adminEndpoints()
{
    // Each body here is meant to succeed for an admin, because the 403 test later expects 200 or
    // 201 for every entry when it is called with the admin token.
    static const std::vector<Endpoint> endpoints = {
        {"GET", "/api/admin/devices", nullptr},
        {"POST",
         "/api/admin/devices/soft-register",
         {{"device_id", "ORV-000001"}, {"device_type", "orvane"}, {"switch_type", "Orvane-0001"}}},
        {"GET", "/api/admin/users", nullptr},
        {"GET", "/api/admin/electricians", nullptr},
        {"POST", "/api/admin/electricians/electrician-1001/devices", {{"device_ids", {"ORV-7F21A9"}}}},
    };
    return endpoints;
}

// Used as the failure message, so a failed expectation inside a loop shows which method and path
// broke it.
std::string describe(const Endpoint& e) { return std::string(e.method) + " " + e.path; }

} // namespace

class AccessTest : public BackendTest {
protected:
    // What the whole system holds, seen by the admin and the demo owner.
    std::string snapshot()
    {
        // Both tokens come from fresh sign-ins, so each snapshot adds sessions of its own.
        const auto admin = adminToken();
        const auto owner = ownerToken();
        std::string text;
        for (const char* path : {"/api/admin/devices", "/api/admin/users"})
            text += call("GET", path, admin).body;
        for (const char* path : {"/api/rooms", "/api/units", "/api/reminders", "/api/automations"})
            text += call("GET", path, owner).body;
        // last_login_at is removed because each snapshot signs in again. Without this, two
        // snapshots taken around calls that change nothing could still differ on that field.
        return std::regex_replace(text, std::regex(R"("last_login_at":"[^"]*")"), "");
    }
};

TEST_F(AccessTest, EveryProtectedEndpointRefusesAMissingOrUnknownToken)
{
    // 64 copies of 'a' has the same length and hex alphabet as a real token, so the refusal has to
    // come from looking the token up and not from a format check.
    const std::string unknownToken(64, 'a');
    for (const auto* list : {&signedInEndpoints(), &adminEndpoints()}) {
        for (const auto& endpoint : *list) {
            // Raw text is sent so the empty-body case reaches the server as an empty string.
            const auto body = endpoint.body.is_null() ? "" : endpoint.body.dump();
            // An empty token and an unknown token must both give the same 401 and the same
            // message.
            for (const std::string& token : {std::string(), unknownToken}) {
                const auto answer = callRaw(endpoint.method, endpoint.path, token, body);
                EXPECT_EQ(answer.status, 401) << describe(endpoint);
                EXPECT_EQ(answer.message(), "Authentication required") << describe(endpoint);
            }
        }
    }
}

TEST_F(AccessTest, AMalformedAuthorizationHeaderIsRefused)
{
    const auto token = ownerToken();
    httplib::Client client("127.0.0.1", port_);
    // The cases are the wrong scheme, no scheme, a scheme with no token, and a scheme followed
    // only by blanks. All four must give 401.
    for (const std::string& header : std::vector<std::string>{"Basic " + token, token, "Bearer", "Bearer  "}) {
        const auto result = client.Get("/api/profile", {{"Authorization", header}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401) << header;
    }
    // The lower-case scheme is accepted, so the scheme name is matched without regard to case.
    const auto lowerCase = client.Get("/api/profile", {{"Authorization", "bearer " + token}});
    EXPECT_EQ(lowerCase->status, 200);
}

TEST_F(AccessTest, RefusedCallsChangeNothing)
{
    const auto before = snapshot();
    // With no token, every signed-in call is refused. The returned answers are ignored because
    // only the state afterwards is compared.
    for (const auto& endpoint : signedInEndpoints())
        callRaw(endpoint.method, endpoint.path, "", endpoint.body.is_null() ? "" : endpoint.body.dump());
    const auto owner = ownerToken();
    // An owner who is signed in still has no admin rights, so these calls must be refused and must
    // not register devices or assign them.
    for (const auto& endpoint : adminEndpoints())
        callRaw(endpoint.method, endpoint.path, owner, endpoint.body.is_null() ? "" : endpoint.body.dump());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AccessTest, AdminEndpointsAnswer403ToOwnersAndElectriciansAndServeAdmins)
{
    const auto admin = adminToken();
    // The owner and the electrician are refused in the same way, with 403 and one message. Both
    // are signed in, which is why the code is not 401.
    for (const auto& token : {ownerToken(), electricianToken()}) {
        for (const auto& endpoint : adminEndpoints()) {
            const auto answer = call(endpoint.method, endpoint.path, token,
                                     endpoint.body.is_null() ? std::nullopt : std::optional<json>(endpoint.body));
            EXPECT_EQ(answer.status, 403) << describe(endpoint);
            EXPECT_EQ(answer.message(), "Admin access required") << describe(endpoint);
        }
    }
    // The admin pass runs after the refused passes, so soft-registering the device succeeds only
    // because the earlier 403 calls left nothing behind.
    for (const auto& endpoint : adminEndpoints()) {
        const auto answer = call(endpoint.method, endpoint.path, admin,
                                 endpoint.body.is_null() ? std::nullopt : std::optional<json>(endpoint.body));
        EXPECT_TRUE(answer.status == 200 || answer.status == 201) << describe(endpoint) << answer.body;
    }
}

TEST_F(AccessTest, AnotherOwnerNeitherSeesNorChangesTheDemoOwnersRecords)
{
    // The second owner has no records at all, so each list must report a total of zero.
    const auto stranger = newOwner("stranger@example.test");
    const auto before = snapshot();
    for (const char* list : {"/api/devices", "/api/rooms", "/api/units", "/api/reminders", "/api/automations"}) {
        const auto answer = call("GET", list, stranger);
        EXPECT_EQ(answer.status, 200) << list;
        EXPECT_EQ(answer.json["total"], 0) << list;
    }
    for (const auto& endpoint : signedInEndpoints()) {
        const std::string path = endpoint.path;
        // Only endpoints whose path holds a record id are probed. For example, "/api/rooms" is
        // skipped, while "/api/rooms/room-lounge" is called and must answer 404.
        const bool namesARecord = path.find("dev-") != std::string::npos || path.find("room-") != std::string::npos ||
                                  path.find("unit-") != std::string::npos ||
                                  path.find("reminder-") != std::string::npos ||
                                  path.find("automation-") != std::string::npos;
        if (!namesARecord)
            continue;
        const auto answer = call(endpoint.method, path, stranger,
                                 endpoint.body.is_null() ? std::nullopt : std::optional<json>(endpoint.body));
        // The answer is 404, not 403, so another owner's record looks the same as one that does
        // not exist.
        EXPECT_EQ(answer.status, 404) << describe(endpoint) << answer.body;
    }
    // Records of the demo owner named in a body count as unknown too.
    const auto room =
        call("POST", "/api/rooms", stranger, json{{"name", "Mine"}, {"type", "other"}, {"unit_id", "unit-home"}});
    // The demo owner's unit named in the body is treated as unknown input, which gives 400 rather
    // than 404.
    EXPECT_EQ(room.status, 400);
    const auto reminder = call("POST", "/api/reminders", stranger,
                               json{{"device_id", "dev-living-switch"},
                                    {"action", "on"},
                                    {"scheduled_time", "2024-05-02T08:00:00Z"},
                                    {"name", "Sneak"}});
    EXPECT_EQ(reminder.status, 400);
    // None of the probes above may leave a trace in the demo data.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AccessTest, OnlyOwnersHaveUnits)
{
    // The electrician and the admin get the same refusals. Each unit action has its own message,
    // and every message is checked.
    for (const auto& token : {electricianToken(), adminToken()}) {
        const auto list = call("GET", "/api/units", token);
        EXPECT_EQ(list.status, 403);
        EXPECT_EQ(list.message(), "Only owners can view units");
        EXPECT_EQ(call("POST", "/api/units", token, json{{"name", "A"}, {"type", "home"}}).message(),
                  "Only owners can create units");
        EXPECT_EQ(call("PUT", "/api/units/unit-home", token, json{{"name", "A"}}).message(),
                  "Only owners can update units");
        EXPECT_EQ(call("DELETE", "/api/units/unit-home", token).message(), "Only owners can delete units");
    }
}

TEST_F(AccessTest, TokensAreRandomHexAndSignOutRevokesOnlyItsOwn)
{
    const auto first = ownerToken();
    const auto second = ownerToken();
    // A token is exactly 64 lower-case hex characters.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{64}")));
    // Two sign-ins by the same account get different tokens.
    EXPECT_NE(first, second);

    EXPECT_EQ(call("POST", "/auth/logout", first).status, 200);
    EXPECT_EQ(call("GET", "/api/profile", first).status, 401);
    // Signing out twice with the same token gives 401 the second time, because the session is
    // already gone.
    EXPECT_EQ(call("POST", "/auth/logout", first).status, 401);
    // Signing out ends only the session whose token was used. The same owner's other session keeps
    // working.
    EXPECT_EQ(call("GET", "/api/profile", second).status, 200);
}

TEST_F(AccessTest, TheStateFileKeepsNeitherTokensNorPasswordsAndOnlyItsOwnerMayReadIt)
{
    const auto token = ownerToken();
    newOwner("plain@example.test");
    const auto text = stateFileText();
    // The token text must not appear in the state file.
    EXPECT_EQ(text.find(token), std::string::npos);
    // The demo password must not appear in plain form.
    EXPECT_EQ(text.find(backend::demoOwner.password), std::string::npos);
    EXPECT_EQ(text.find("second-pass"), std::string::npos);

    // Zero-initialised so the mode check reads nothing stale if stat fills only part of it.
    struct stat info {};
    ASSERT_EQ(::stat(dataFile_.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits and drops the file-type bits. 0600 means
    // the file's owner may read and write it, and group and others get nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AccessTest, SessionsEndWithTheirLifetime)
{
    struct Case {
        const char* name;
        // With no lifetime set, the server's default lifetime is used.
        std::optional<std::chrono::milliseconds> lifetime; // none: the default day
        std::chrono::milliseconds elapsed;
        int status;
    };
    using std::chrono::hours;
    using std::chrono::milliseconds;
    // The default-day cases pin the boundary. A session aged 24 h minus 1 ms is still accepted,
    // and at exactly 24 h it is refused, so a session ends once its age reaches the lifetime. The
    // 50 ms cases check the same rule for a lifetime set through the options.
    const std::vector<Case> cases = {
        {"a day less a moment", std::nullopt, hours(24) - milliseconds(1), 200},
        {"a day", std::nullopt, hours(24), 401},
        {"a shorter lifetime, within it", milliseconds(50), milliseconds(49), 200},
        {"a shorter lifetime, past it", milliseconds(50), milliseconds(51), 401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = serverOptions();
        if (c.lifetime)
            options.sessionLifetime = *c.lifetime;
        // The server restarts for each case, so each one starts with its own options and an empty
        // session table.
        startServer(options);
        const auto token = ownerToken();
        advance(c.elapsed);
        const auto answer = call("GET", "/api/profile", token);
        EXPECT_EQ(answer.status, c.status);
        if (c.status == 401) {
            EXPECT_EQ(answer.message(), "Authentication required");
        }
    }
}

TEST_F(AccessTest, TheSessionTableStaysBounded)
{
    const auto first = ownerToken();
    // Advancing 23 h keeps the first session inside its default day. Its later 401 therefore comes
    // from the table limit and not from expiry.
    advance(std::chrono::hours(23));
    std::vector<std::string> later;
    // Together with the first sign-in, this makes 25 owner sessions. Keeping the newest twenty
    // drops five: the first one and later[0] to later[3].
    for (int i = 0; i < 24; ++i)
        later.push_back(ownerToken());
    // The oldest sign-ins ended to keep twenty; the newest go on.
    EXPECT_EQ(call("GET", "/api/profile", first).status, 401);
    EXPECT_EQ(call("GET", "/api/profile", later[3]).status, 401);
    EXPECT_EQ(call("GET", "/api/profile", later[4]).status, 200);
    EXPECT_EQ(call("GET", "/api/profile", later.back()).status, 200);

    // Expired sessions leave the table at the next sign-in.
    adminToken();
    // After this advance the clock is at 48 h. Every owner session and the admin session, both
    // created at 0 h or 23 h, are past their day. The electrician's sign-in then clears them out,
    // leaving one entry.
    advance(std::chrono::hours(25));
    electricianToken();
    const auto sessions = json::parse(stateFileText())["sessions"];
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["userId"], backend::demoElectrician.id);
}
