// Reminders, automations, consumption and the admin console's calls.
#include "api_fixture.h"

using namespace core;
using namespace testsupport;
using Json = nlohmann::ordered_json;

namespace {

// Every test here starts signed in, so each call carries the bearer token.
class Actions : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        signIn();
    }
};

// A rule in the app's own terms: trigger "motion", action "set_temperature", status "paused". The
// create and update tests expect it sent as sensor "humidity", action "off" and enabled false.
Automation humidityRule()
{
    Automation automation;
    automation.id = qs("a1");
    automation.name = qs("Dry");
    automation.deviceId = qs("dev1");
    automation.triggerType = qs("motion");
    automation.condition = qs("below");
    automation.threshold = 40.5;
    automation.actionType = qs("set_temperature");
    automation.status = qs("paused");
    return automation;
}

// Reminders are read from the "reminders" key and automations from a bare list, with
// "action":"off" read as actionType "turn_off". A key that holds something other than a list fails
// naming that field, and an error status gives a fixed text.
TEST_F(Actions, ReminderAndAutomationListsNameTheirKey)
{
    server.respond("GET", "/api/reminders",
                   ScriptedResponse::json(200, R"({"reminders":[{"_id":"m1","device_id":"d1"}]})"));
    server.respond("GET", "/api/automations", ScriptedResponse::json(200, R"([{"_id":"a1","action":"off"}])"));
    EXPECT_EQ(run(api->getReminders())[0].deviceId, qs("d1"));
    EXPECT_EQ(run(api->getAutomations())[0].actionType, qs("turn_off"));
    // Neither list call adds a query string.
    for (const RecordedRequest& request : server.requests())
        EXPECT_FALSE(request.hasQuery);

    server.respond("GET", "/api/reminders", ScriptedResponse::json(200, R"({"reminders":{}})"));
    EXPECT_EQ(textOf(failureOf(api->getReminders())),
              "Exception: Invalid response format: reminders field is not a list");
    server.respond("GET", "/api/automations", ScriptedResponse::json(200, R"({"automations":3})"));
    EXPECT_EQ(textOf(failureOf(api->getAutomations())),
              "Exception: Invalid response format: automations field is not a list");
    server.respond("GET", "/api/reminders", ScriptedResponse::json(500, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->getReminders())), "Exception: Failed to load reminders");
    server.respond("GET", "/api/automations", ScriptedResponse::json(404, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->getAutomations())), "Exception: Failed to load automations");
}

// The body is reminder.toJson(). An answer without "reminder" returns the sent record unchanged,
// one with a "reminder" object returns the server's record (id "m7"), and a 400 fails.
TEST_F(Actions, CreateReminderPostsTheRecordAndReadsTheCreatedOne)
{
    Reminder reminder;
    reminder.deviceId = qs("d1");
    reminder.action = qs("off");
    reminder.name = qs("Night");
    reminder.scheduledTime = QDateTime(QDate(2024, 6, 1), QTime(22, 0), Qt::UTC);
    reminder.delayDuration = std::chrono::seconds(90);

    server.respond("POST", "/api/reminders", ScriptedResponse::json(201, R"({})"));
    EXPECT_EQ(run(api->createReminder(reminder)), reminder);
    EXPECT_EQ(onlyRequest().body, reminder.toJson().dump());

    server.respond("POST", "/api/reminders",
                   ScriptedResponse::json(
                       201, R"({"reminder":{"_id":"m7","device_id":"d1","scheduled_time":"2024-06-01T22:00:00"}})"));
    EXPECT_EQ(run(api->createReminder(reminder)).id, qs("m7"));
    server.respond("POST", "/api/reminders", ScriptedResponse::json(400, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->createReminder(reminder))), "Exception: Failed to create reminder");
}

// On create, the device becomes both the source and the single target. For an answer: a string
// "automation_id" sets the new id, an answer without one returns the rule unchanged, an
// "automation" object returns the server's record, and a numeric automation_id is a TypeFailure.
TEST_F(Actions, CreateAutomationSendsTheBackendsVocabulary)
{
    const Automation rule = humidityRule();
    server.respond("POST", "/api/automation", ScriptedResponse::json(201, R"({"automation_id":"a9"})"));
    const Automation created = run(api->createAutomation(rule));
    EXPECT_EQ(onlyRequest().body, R"({"source_device_id":"dev1","targets":[{"target_device_id":"dev1"}],)"
                                  R"("sensor_type":"humidity","condition":"below","threshold":40.5,"action":"off",)"
                                  R"("name":"Dry","enabled":false})");
    // The returned rule is compared with the sent one carrying id "a9" from "automation_id".
    EXPECT_EQ(created, rule.copyWith({.id = qs("a9"), .status = std::nullopt}));

    server.respond("POST", "/api/automation", ScriptedResponse::json(200, R"({"ok":true})"));
    EXPECT_EQ(run(api->createAutomation(rule)), rule);
    server.respond("POST", "/api/automation",
                   ScriptedResponse::json(200, R"({"automation":{"_id":"a3","enabled":true}})"));
    EXPECT_EQ(run(api->createAutomation(rule)).id, qs("a3"));
    server.respond("POST", "/api/automation", ScriptedResponse::json(200, R"({"automation_id":12})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->createAutomation(rule))));

    // A second rule checks other mappings: "temperature" is sent as is, "turn_on" as "on",
    // "active" as enabled true, and a missing threshold as null.
    Automation active = rule;
    active.triggerType = qs("temperature");
    active.actionType = qs("turn_on");
    active.status = qs("active");
    active.threshold.reset();
    server.respond("POST", "/api/automation", ScriptedResponse::json(200, R"({})"));
    run(api->createAutomation(active));
    EXPECT_EQ(server.requests().back().body,
              R"({"source_device_id":"dev1","targets":[{"target_device_id":"dev1"}],"sensor_type":"temperature",)"
              R"("condition":"below","threshold":null,"action":"on","name":"Dry","enabled":true})");
}

// Update leaves out the emptied name and the missing threshold, where create would send threshold
// null. The answer must hold an "automation" object, or the call is a TypeFailure.
TEST_F(Actions, UpdateAutomationSendsOnlyWhatTheRuleHas)
{
    Automation rule = humidityRule();
    rule.name.clear();
    rule.threshold.reset();
    server.respond("PUT", "/api/automations/a1",
                   ScriptedResponse::json(200, R"({"automation":{"_id":"a1","name":"Dry"}})"));
    EXPECT_EQ(run(api->updateAutomation(rule)).name, qs("Dry"));
    EXPECT_EQ(onlyRequest().body, R"({"sensor_type":"humidity","condition":"below","action":"off","enabled":false})");

    server.respond("PUT", "/api/automations/a1", ScriptedResponse::json(200, R"({"ok":true})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->updateAutomation(rule))));
    server.respond("PUT", "/api/automations/a1", ScriptedResponse::json(409, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->updateAutomation(rule))), "Exception: Failed to update automation");
}

// Sessions come from "active_sessions" or from a bare list. A null list, an empty list or any
// other key gives no sessions rather than a failure.
TEST_F(Actions, LiveConsumptionIsTheSessionList)
{
    const std::pair<const char*, std::size_t> answers[] = {
        {R"({"active_sessions":[{"gang":1},{"gang":2}]})", 2},
        {R"([{"gang":1}])", 1},
        {R"({"active_sessions":null})", 0},
        {R"([])", 0},
        {R"({"sessions":[1]})", 0},
    };
    for (const auto& [body, count] : answers) {
        server.respond("GET", "/api/devices/d1/consumption/live", ScriptedResponse::json(200, body));
        EXPECT_EQ(std::size_t(run(api->getOrvaneConsumptionLive(qs("d1"))).size()), count) << body;
    }
    server.respond("GET", "/api/devices/d1/consumption/live", ScriptedResponse::json(500, "{}"));
    EXPECT_EQ(textOf(failureOf(api->getOrvaneConsumptionLive(qs("d1")))),
              "Exception: Failed to load live consumption data");
}

// The range goes in the query as "range=week", and a body that is not an object is a TypeFailure.
TEST_F(Actions, ConsumptionSummaryAsksForARange)
{
    server.respond("GET", "/api/devices/d1/consumption", ScriptedResponse::json(200, R"({"total_hours":5.5})"));
    EXPECT_EQ(run(api->getOrvaneConsumptionSummary(qs("d1"), qs("week")))["total_hours"], 5.5);
    EXPECT_EQ(onlyRequest().query, "range=week");
    server.respond("GET", "/api/devices/d1/consumption", ScriptedResponse::json(200, R"([])"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getOrvaneConsumptionSummary(qs("d1"), qs("day")))));
    server.respond("GET", "/api/devices/d1/consumption", ScriptedResponse::json(400, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->getOrvaneConsumptionSummary(qs("d1"), qs("day")))),
              "Exception: Failed to load consumption data");
}

// The CSV is returned as raw text. Without bounds there is no query. Both non-200 statuses, 201
// included, give the generic export failure, while 401 gives the sign-in text.
TEST_F(Actions, ConsumptionExportGivesTheCsvText)
{
    const char* csv = "date,gang,hours\n2024-05-01,1,3.5\n";
    server.respond("GET", "/api/devices/d1/consumption/export", ScriptedResponse::text(200, csv, "text/csv"));
    EXPECT_EQ(run(api->exportOrvaneConsumptionCsv(qs("d1"))), qs(csv));
    EXPECT_FALSE(onlyRequest().hasQuery);
    EXPECT_EQ(onlyRequest().header("Authorization"), std::string("Bearer ") + kToken);

    run(api->exportOrvaneConsumptionCsv(qs("d1"), qs("2024-05-01T00:00:00+02:00"), qs("2024-05-31 & later")));
    const RecordedRequest ranged = server.requests().back();
    // start comes before end in the query.
    EXPECT_EQ(ranged.query.substr(0, 6), "start=");
    // Decoded items match the inputs, so "+02:00", the "&" and the spaces were encoded rather than
    // splitting the query.
    EXPECT_EQ(ranged.queryItems(), (std::map<std::string, std::string>{{"start", "2024-05-01T00:00:00+02:00"},
                                                                       {"end", "2024-05-31 & later"}}));
    // With start absent only the end bound is sent.
    run(api->exportOrvaneConsumptionCsv(qs("d1"), std::nullopt, qs("2024-05-31")));
    EXPECT_EQ(server.requests().back().query, "end=2024-05-31");

    for (const int status : {201, 500}) {
        server.respond("GET", "/api/devices/d1/consumption/export", ScriptedResponse::text(status, csv));
        EXPECT_EQ(textOf(failureOf(api->exportOrvaneConsumptionCsv(qs("d1")))),
                  "Exception: Failed to export consumption data")
            << status;
    }
    // An ended session says so, as every other call does.
    server.respond("GET", "/api/devices/d1/consumption/export", ScriptedResponse::text(401, csv));
    EXPECT_EQ(textOf(failureOf(api->exportOrvaneConsumptionCsv(qs("d1")))),
              "Exception: Authentication required. Please log in again.");
}

// Devices come from a "devices" list or a bare list, and a null list gives none. A missing key, a
// string or a bare number fails with "expected devices list", and 403 has its own text.
TEST_F(Actions, AdminDeviceListNeedsAList)
{
    server.respond("GET", "/api/admin/devices", ScriptedResponse::json(200, R"({"devices":[{"_id":"d1"}]})"));
    EXPECT_EQ(run(api->getAllDevicesAdmin()).size(), 1);
    server.respond("GET", "/api/admin/devices", ScriptedResponse::json(200, R"([{"_id":"d1"},{"_id":"d2"}])"));
    EXPECT_EQ(run(api->getAllDevicesAdmin()).size(), 2);
    server.respond("GET", "/api/admin/devices", ScriptedResponse::json(200, R"({"devices":null})"));
    EXPECT_TRUE(run(api->getAllDevicesAdmin()).isEmpty());
    for (const char* body : {R"({})", R"({"devices":"x"})", R"(7)"}) {
        server.respond("GET", "/api/admin/devices", ScriptedResponse::json(200, body));
        EXPECT_EQ(textOf(failureOf(api->getAllDevicesAdmin())),
                  "Exception: Invalid response format: expected devices list")
            << body;
    }
    server.respond("GET", "/api/admin/devices", ScriptedResponse::json(403, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->getAllDevicesAdmin())), "Exception: Failed to load all devices");
}

// The answer is read as it is parsed; the outcome is still that of the whole parsed answer.
TEST_F(Actions, AdminDeviceListIsTheAnswersLastListAndFailsAsAWholeParse)
{
    // With repeated "devices" keys the last one wins: the earlier list holding 5 and the nested
    // one under "meta" are ignored. The winner's first device reads two gangs from status.gangs.
    server.respond("GET", "/api/admin/devices",
                   ScriptedResponse::json(
                       200, R"({"devices":[{"_id":"old"},5],"meta":{"devices":[{"_id":"nested"}]},)"
                            R"("devices":[{"_id":"d1","status":{"gangs":[{"on":true},{"on":false}]}},{"_id":"d2"}]})"));
    const QList<core::Device> devices = run(api->getAllDevicesAdmin());
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0).id, qs("d1"));
    ASSERT_TRUE(devices.at(0).gangs.has_value());
    EXPECT_EQ(devices.at(0).gangs->size(), 2);
    EXPECT_EQ(devices.at(1).id, qs("d2"));
    server.respond("GET", "/api/admin/devices",
                   ScriptedResponse::json(200, R"({"devices":[{"_id":"d1"}],"devices":null})"));
    EXPECT_TRUE(run(api->getAllDevicesAdmin()).isEmpty());
    // The last "devices" being an object, or a list only under "meta", fails like a missing list.
    for (const char* body : {R"({"devices":[{"_id":"d1"}],"devices":{}})", R"({"meta":{"devices":[{"_id":"x"}]}})"}) {
        server.respond("GET", "/api/admin/devices", ScriptedResponse::json(200, body));
        EXPECT_EQ(textOf(failureOf(api->getAllDevicesAdmin())),
                  "Exception: Invalid response format: expected devices list")
            << body;
    }
    // The first entry that does not read gives the failure, be it no object or a bad record.
    const char* notAnObject = "type 'int' is not a subtype of type 'Map<String, dynamic>' of 'record'";
    const char* badName = "type 'int' is not a subtype of type 'String' of 'name'";
    // The first bad entry decides the text. The number 5 fails before the later bad name; a name
    // of 7 fails before the nested list; and in the repeated-key body only the last list's true
    // counts.
    for (const auto& [body, text] :
         {std::pair{R"({"devices":[{"_id":"d1"},5,{"name":7}]})", notAnObject},
          std::pair{R"([{"_id":"d1","name":7},[5]])", badName},
          std::pair{R"({"devices":[{"name":7}],"devices":[{"_id":"d1"},true]})",
                    "type 'bool' is not a subtype of type 'Map<String, dynamic>' of 'record'"}}) {
        server.respond("GET", "/api/admin/devices", ScriptedResponse::json(200, body));
        const std::exception_ptr failure = failureOf(api->getAllDevicesAdmin());
        EXPECT_TRUE(isKind<TypeFailure>(failure)) << body;
        EXPECT_EQ(textOf(failure), text) << body;
    }
    // A record that does not read does not hide a text that is not JSON.
    server.respond("GET", "/api/admin/devices", ScriptedResponse::json(200, R"({"devices":[5,{"_id":"d1"})"));
    EXPECT_TRUE(isKind<FormatFailure>(failureOf(api->getAllDevicesAdmin())));
}

// An empty object reads as no electricians and total 0. A text total, or a bare list for users, is
// a TypeFailure.
TEST_F(Actions, UserAndElectricianListsComeWithATotal)
{
    server.respond("GET", "/api/admin/electricians", ScriptedResponse::json(200, R"({})"));
    EXPECT_EQ(run(api->getElectricians()), Json::parse(R"({"electricians":[],"total":0})"));
    server.respond("GET", "/api/admin/users",
                   ScriptedResponse::json(200, R"({"total":2,"users":[{"id":"u1"},{"id":"u2"}]})"));
    const core::UserListing users = run(api->getAllUsers());
    ASSERT_EQ(users.users().size(), 2);
    EXPECT_EQ(users.users().at(1).id, qs("u2"));
    EXPECT_EQ(users.total(), 2);

    server.respond("GET", "/api/admin/electricians", ScriptedResponse::json(200, R"({"electricians":[],"total":"2"})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getElectricians())));
    server.respond("GET", "/api/admin/users", ScriptedResponse::json(200, R"([])"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getAllUsers())));
    server.respond("GET", "/api/admin/users", ScriptedResponse::json(200, R"({"users":[],"total":"2"})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getAllUsers())));
    server.respond("GET", "/api/admin/users", ScriptedResponse::json(500, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->getAllUsers())), "Exception: Failed to load users");
    server.respond("GET", "/api/admin/electricians", ScriptedResponse::json(500, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->getElectricians())), "Exception: Failed to load electricians");
}

TEST_F(Actions, AssigningDevicesSendsNotesAndTheDateInUtc)
{
    server.respond("POST", "/api/admin/electricians/e1/devices", ScriptedResponse::empty(200));
    // 09:30 at UTC+2 is sent as "07:30:00.000Z", converted to UTC with milliseconds, next to the
    // ids and notes.
    const QDateTime date(QDate(2024, 7, 1), QTime(9, 30), Qt::OffsetFromUTC, 2 * 3600);
    run(api->assignDevicesToElectrician(qs("e1"), QStringList{qs("d1")}, qs("Basement first"), date));
    EXPECT_EQ(
        onlyRequest().body,
        R"({"device_ids":["d1"],"assignment_notes":"Basement first","expected_installation_date":"2024-07-01T07:30:00.000Z"})");
}

} // namespace
