/*
 * The admin fixture's canned backend. Its bodies cover devices in every stage, users whose entries
 * use different key names, and electricians with and without a matching user. SetUp signs in with
 * role 3 and scripts the devices, users, electricians and profile routes. The serve helpers script
 * one GET route each, and tests call them again to change an answer before acting. openPage
 * combines showing a page with waiting for an item that marks it as loaded.
 */
#include "admin_fixture.h"

namespace admintest {

using testsupport::ScriptedResponse;

// Two registered devices, one with a capitalised status and listed before the other, then one
// assigned, two installed and one "retired" that belongs to no stage.
const std::string AdminScreenTest::kDevices = R"({"devices":[
    {"id":"d-2","name":"Kitchen Sensor","type":"nimbrel","registration_status":"registered","is_connected":false},
    {"id":"d-1","name":"Hall Switch","type":"orvane","registration_status":"Registered","is_connected":true},
    {"id":"d-3","name":"Porch Switch","type":"orvane","registration_status":"assigned","user_id":"user-eli","is_connected":true},
    {"id":"d-4","name":"Bedroom Purifier","type":"quilvo","registration_status":"installed","user_id":"user-olivia","is_connected":true},
    {"id":"d-5","name":"Garage Switch","type":"orvane","registration_status":"installed","user_id":"abcdefghijklmnop","is_connected":false},
    {"id":"d-6","name":"Retired Switch","type":"orvane","registration_status":"retired","user_id":"user-olivia"}]})";

// The entries name users in three ways: "id" with "name", "_id" with "username", and "id" with
// "firstName" and "lastName".
const std::string AdminScreenTest::kUsers = R"({"users":[
    {"id":"user-olivia","name":"Olivia Owner","email":"olivia@draviks.test"},
    {"_id":"user-eli","username":"eli","email":"eli@draviks.test"},
    {"id":"user-nobody","firstName":"Nora","lastName":"Newcomer"}],"total":3})";

// e-1's user_id matches a user entry and e-2's does not, so naming can fall back from user entry
// to record name.
const std::string AdminScreenTest::kElectricians = R"({"electricians":[
    {"id":"e-1","user_id":"user-eli","name":"Eli Electrician"},
    {"id":"e-2","user_id":"user-sam","name":"Sam Sparks"}],"total":2})";

void AdminScreenTest::SetUp()
{
    ScreenTest::SetUp();
    // Role 3 is the admin role, as the dashboard's role check text spells out.
    signIn(3);
    serveDevices(kDevices);
    serveUsers(kUsers);
    serveElectricians(kElectricians);
    // The profile tab shows this name.
    serveProfile(R"({"name":"Adam Admin","email":"admin@draviks.test"})");
}

void AdminScreenTest::serveDevices(const std::string& body, int status)
{
    server.respond("GET", "/api/admin/devices", ScriptedResponse::json(status, body));
}

void AdminScreenTest::serveUsers(const std::string& body, int status)
{
    server.respond("GET", "/api/admin/users", ScriptedResponse::json(status, body));
}

void AdminScreenTest::serveElectricians(const std::string& body, int status)
{
    server.respond("GET", "/api/admin/electricians", ScriptedResponse::json(status, body));
}

// Returns null if the page did not show or the loaded item never appeared, so callers need only
// one assertion.
QQuickItem* AdminScreenTest::openPage(const QString& name, const QString& loadedItem)
{
    QQuickItem* page = showPage(name);
    if (!page)
        return nullptr;
    return waitFor(loadedItem) ? page : nullptr;
}

} // namespace admintest
