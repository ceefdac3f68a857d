// Reminders and automations: what is accepted, and how they switch devices.

#include "backend_fixture.h"

using nlohmann::json;
using namespace std::chrono_literals;

class ActionsTest : public BackendTest {
protected:
    // Each test starts with one owner session, which every helper below uses.
    void SetUp() override
    {
        BackendTest::SetUp();
        token_ = ownerToken();
    }

    // A reminder body as the app writes it.
    json reminderBody(const std::string& at, json gangs = json::array())
    {
        // The default gang list is empty.
        return {{"device_id", "dev-living-switch"},
                {"gang_index", std::move(gangs)},
                {"action", "on"},
                {"scheduled_time", at},
                {"name", "Lamp on"},
                {"status", "scheduled"},
                {"is_multi_action", false}};
    }

    // An automation body as the app writes it: the chosen device is source and target.
    json automationBody(const char* sensor, const char* condition, json threshold)
    {
        // The same switch is used as sensor source and as target, and the server takes room_id
        // from that device.
        return {{"source_device_id", "dev-bedroom-switch"},
                {"targets", {{{"target_device_id", "dev-bedroom-switch"}}}},
                {"sensor_type", sensor},
                {"condition", condition},
                {"threshold", std::move(threshold)},
                {"action", "on"},
                {"name", "Cool"},
                {"enabled", true}};
    }

    // Finds the record with this id in the owner's list. The result is null when the record is
    // gone, which the delete tests rely on.
    json reminder(const std::string& id) { return recordIn("/api/reminders", token_, "reminders", id); }
    json automation(const std::string& id) { return recordIn("/api/automations", token_, "automations", id); }

    std::string token_;
};

TEST_F(ActionsTest, ARemindersTimesTravelWithoutAZone)
{
    const auto answer = call("POST", "/api/reminders", token_, reminderBody("2024-05-01T12:30:00.000Z", {1}));
    ASSERT_EQ(answer.status, 201) << answer.body;
    const auto& created = answer.json["reminder"];
    // Fractional seconds and the trailing Z are accepted in the request, but the stored time keeps
    // the milliseconds and drops the zone marker.
    EXPECT_EQ(created["scheduled_time"], "2024-05-01T12:30:00.000");
    EXPECT_EQ(created["status"], "scheduled");
    EXPECT_EQ(created["gang_index"], json::array({1}));
    EXPECT_EQ(reminder(created["id"]), created);
    // The same holds for every listed reminder, including the seeded ones, and for created_at as
    // well as the scheduled time.
    for (const auto& r : listOf("/api/reminders", token_, "reminders")) {
        EXPECT_EQ(r["scheduled_time"].get<std::string>().find('Z'), std::string::npos) << r["id"];
        EXPECT_EQ(r["created_at"].get<std::string>().find('Z'), std::string::npos);
    }
}

TEST_F(ActionsTest, TheListsHoldEveryFieldWithTextsEscaped)
{
    auto body = reminderBody("2024-05-01T12:30:00Z", {1, 3});
    // The name holds a quote, a backslash, a tab, a newline, a non-ASCII letter and a control
    // character, and each must come back unchanged.
    body["name"] = "Lamp \"on\" \\ at\tnight\n\u00e9\u0001";
    body["is_multi_action"] = true;
    body["delay_duration_minutes"] = 15;
    const auto reminderId = call("POST", "/api/reminders", token_, body).json["reminder"]["id"];
    // This is the full record. The fields never set are null, and created_at has no zone marker,
    // like the other reminder times.
    EXPECT_EQ(reminder(reminderId), (json{{"action", "on"},
                                          {"created_at", "2024-05-01T10:00:00.000"},
                                          {"delay_duration_minutes", 15},
                                          {"device_id", "dev-living-switch"},
                                          {"executed_at", nullptr},
                                          {"gang_index", {1, 3}},
                                          {"id", reminderId},
                                          {"is_multi_action", true},
                                          {"message", nullptr},
                                          {"name", body["name"]},
                                          {"scheduled_time", "2024-05-01T12:30:00.000"},
                                          {"status", "scheduled"},
                                          {"updated_at", nullptr}}));

    const auto automationId =
        call("POST", "/api/automation", token_, automationBody("humidity", "below", 12.5)).json["automation_id"];
    // Automation timestamps keep their trailing Z, unlike reminder timestamps. trigger_count is 0
    // because the bedroom humidity, which the equals test shows to be 62, is not below 12.5.
    EXPECT_EQ(automation(automationId), (json{{"action", "on"},
                                              {"action_params", json::object()},
                                              {"condition", "below"},
                                              {"created_at", "2024-05-01T10:00:00.000Z"},
                                              {"enabled", true},
                                              {"id", automationId},
                                              {"last_triggered", nullptr},
                                              {"name", "Cool"},
                                              {"room_id", "room-bedroom"},
                                              {"sensor_type", "humidity"},
                                              {"source_device_id", "dev-bedroom-switch"},
                                              {"targets", {{{"target_device_id", "dev-bedroom-switch"}}}},
                                              {"threshold", 12.5},
                                              {"trigger_count", 0},
                                              {"updated_at", "2024-05-01T10:00:00.000Z"}}));
}

TEST_F(ActionsTest, RefusedRemindersAreNotCreated)
{
    auto withDelay = reminderBody("2024-05-01T12:30:00Z");
    withDelay["delay_duration_minutes"] = 10;
    auto multiWithoutDelay = reminderBody("2024-05-01T12:30:00Z");
    multiWithoutDelay["is_multi_action"] = true;
    auto multiOff = multiWithoutDelay;
    multiOff["delay_duration_minutes"] = 10;
    multiOff["action"] = "off";
    auto sensor = reminderBody("2024-05-01T12:30:00Z");
    sensor["device_id"] = "dev-living-sensor";
    auto unnamed = reminderBody("2024-05-01T12:30:00Z");
    unnamed["name"] = " ";
    // The bodies are refused, in order, for: an unreadable time; gang 4; a gang given twice; a
    // gang given as text; a delay without is_multi_action; is_multi_action without a delay;
    // is_multi_action with action "off"; a sensor as the device; and a blank name.
    const std::vector<json> bodies = {reminderBody("tomorrow"),
                                      reminderBody("2024-05-01T12:30:00Z", {4}),
                                      reminderBody("2024-05-01T12:30:00Z", {1, 1}),
                                      reminderBody("2024-05-01T12:30:00Z", {"1"}),
                                      withDelay,
                                      multiWithoutDelay,
                                      multiOff,
                                      sensor,
                                      unnamed};
    const auto before = call("GET", "/api/reminders", token_).body;
    for (const auto& body : bodies) {
        const auto answer = call("POST", "/api/reminders", token_, body);
        EXPECT_EQ(answer.status, 400) << body.dump();
        EXPECT_FALSE(answer.message().empty());
    }
    // Comparing the raw list text before and after shows that no refused body created a reminder.
    EXPECT_EQ(call("GET", "/api/reminders", token_).body, before);
}

TEST_F(ActionsTest, AReminderSwitchesItsGangsWhenItFallsDue)
{
    const auto id = call("POST", "/api/reminders", token_, reminderBody("2024-05-01T10:05:00Z", {1, 3}))
                        .json["reminder"]["id"]
                        .get<std::string>();
    // At four minutes the reminder is not yet due, so the gang is still off.
    advance(4min);
    EXPECT_EQ(reminder(id)["status"], "scheduled");
    EXPECT_EQ(gang(token_, "dev-living-switch", 1)["state"], "off");
    advance(2min);
    const auto done = reminder(id);
    EXPECT_EQ(done["status"], "executed");
    // Due times are checked as the clock advances. executed_at is the clock when the check ran,
    // six minutes in, which is one minute after the due time.
    EXPECT_EQ(done["executed_at"], "2024-05-01T10:06:00.000");
    EXPECT_EQ(gang(token_, "dev-living-switch", 1)["state"], "on");
    EXPECT_EQ(gang(token_, "dev-living-switch", 3)["state"], "on");
}

TEST_F(ActionsTest, AnOnThenOffReminderSwitchesOffAfterItsDelay)
{
    auto body = reminderBody("2024-05-01T10:10:00Z", {1});
    body["is_multi_action"] = true;
    body["delay_duration_minutes"] = 30;
    const auto id = call("POST", "/api/reminders", token_, body).json["reminder"]["id"].get<std::string>();
    // At eleven minutes, one minute past due, the gang is on and the reminder stays in_progress
    // while its 30-minute delay runs.
    advance(11min);
    EXPECT_EQ(gang(token_, "dev-living-switch", 1)["state"], "on");
    EXPECT_EQ(reminder(id)["status"], "in_progress");
    // Forty-one minutes in is past the off time at forty minutes, so the gang goes off and the
    // reminder ends as executed.
    advance(30min);
    EXPECT_EQ(gang(token_, "dev-living-switch", 1)["state"], "off");
    EXPECT_EQ(reminder(id)["status"], "executed");
}

TEST_F(ActionsTest, AReminderForAnOfflineDeviceFails)
{
    auto body = reminderBody("2024-05-01T10:01:00Z");
    body["device_id"] = "dev-kitchen-switch";
    const auto id = call("POST", "/api/reminders", token_, body).json["reminder"]["id"].get<std::string>();
    // The reminder falls due within these two minutes, but it ends as failed and gang 0 stays off.
    advance(2min);
    EXPECT_EQ(reminder(id)["status"], "failed");
    EXPECT_EQ(gang(token_, "dev-kitchen-switch", 0)["state"], "off");
}

TEST_F(ActionsTest, RemindersAreDeleted)
{
    EXPECT_EQ(call("DELETE", "/api/reminders/reminder-evening", token_).status, 200);
    EXPECT_TRUE(reminder("reminder-evening").is_null());
    // A second delete finds nothing and gives 404 with its message.
    const auto again = call("DELETE", "/api/reminders/reminder-evening", token_);
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.message(), "Reminder not found");
}

TEST_F(ActionsTest, AnAutomationWhoseConditionHoldsFiresOnceAtCreation)
{
    // The bedroom sensor reads 27.9 °C.
    const auto answer = call("POST", "/api/automation", token_, automationBody("temperature", "above", 25));
    // 27.9 is above 25, so the new automation fires once as it is created.
    ASSERT_EQ(answer.status, 201) << answer.body;
    const auto id = answer.json["automation_id"].get<std::string>();
    EXPECT_EQ(answer.json["automation"]["id"], id);
    EXPECT_EQ(answer.json["automation"]["room_id"], "room-bedroom");
    const auto fired = automation(id);
    EXPECT_EQ(fired["trigger_count"], 1);
    // last_triggered is the time of creation.
    EXPECT_EQ(fired["last_triggered"], "2024-05-01T10:00:00.000Z");
    // Only the air conditioner gang, not the lights.
    EXPECT_EQ(gang(token_, "dev-bedroom-switch", 2)["state"], "on");
    EXPECT_EQ(gang(token_, "dev-bedroom-switch", 1)["state"], "off");

    // Switching the target off by hand does not make the automation fire again. It is judged at
    // creation and when it resumes, not on each change to the device.
    call("POST", "/api/devices/dev-bedroom-switch/gang/2/toggle", token_, json{{"gang_index", 2}, {"state", "off"}});
    EXPECT_EQ(automation(id)["trigger_count"], 1);
    EXPECT_EQ(gang(token_, "dev-bedroom-switch", 2)["state"], "off");
}

TEST_F(ActionsTest, ConditionsThatDoNotHoldAndMissingThresholdsDoNotFire)
{
    // None of these fires. Temperature 27.9 is not below 20, humidity 62 is not equal to 61.9, and
    // a null threshold never fires.
    for (const auto& body : {automationBody("temperature", "below", 20), automationBody("humidity", "equals", 61.9),
                             automationBody("temperature", "above", nullptr)}) {
        const auto answer = call("POST", "/api/automation", token_, body);
        ASSERT_EQ(answer.status, 201) << answer.body;
        EXPECT_EQ(automation(answer.json["automation_id"])["trigger_count"], 0) << body.dump();
    }
    // Humidity 62 equals 62, so this one fires.
    const auto equals = call("POST", "/api/automation", token_, automationBody("humidity", "equals", 62));
    EXPECT_EQ(automation(equals.json["automation_id"])["trigger_count"], 1);
}

TEST_F(ActionsTest, PausingAndResumingAnAutomationJudgesItAfresh)
{
    const auto id = call("POST", "/api/automation", token_, automationBody("temperature", "above", 25))
                        .json["automation_id"]
                        .get<std::string>();
    // Saved as disabled, so this update does not fire.
    const auto paused = call("PUT", "/api/automations/" + id, token_,
                             json{{"sensor_type", "temperature"},
                                  {"condition", "above"},
                                  {"threshold", 25},
                                  {"action", "on"},
                                  {"name", "Cool"},
                                  {"enabled", false}});
    ASSERT_EQ(paused.status, 200) << paused.body;
    EXPECT_EQ(paused.json["automation"]["enabled"], false);
    call("POST", "/api/devices/dev-bedroom-switch/gang/2/toggle", token_, json{{"gang_index", 2}, {"state", "off"}});

    // A rename while the automation stays disabled does not fire either.
    EXPECT_EQ(call("PUT", "/api/automations/" + id, token_, json{{"name", "Renamed"}, {"enabled", false}}).status, 200);
    EXPECT_EQ(automation(id)["trigger_count"], 1);
    // Setting enabled to true judges the condition again. Since 27.9 is still above 25, it fires a
    // second time and turns gang 2 on again.
    const auto resumed = call("PUT", "/api/automations/" + id, token_, json{{"enabled", true}});
    ASSERT_EQ(resumed.status, 200);
    EXPECT_EQ(automation(id)["trigger_count"], 2);
    // The enabled-only update left the earlier name in place.
    EXPECT_EQ(automation(id)["name"], "Renamed");
    EXPECT_EQ(gang(token_, "dev-bedroom-switch", 2)["state"], "on");
}

TEST_F(ActionsTest, RefusedAutomationsChangeNothing)
{
    auto noTargets = automationBody("temperature", "above", 25);
    noTargets["targets"] = json::array();
    auto sensorTarget = automationBody("temperature", "above", 25);
    sensorTarget["targets"] = {{{"target_device_id", "dev-bedroom-sensor"}}};
    auto unknownSource = automationBody("temperature", "above", 25);
    unknownSource["source_device_id"] = "dev-nowhere";
    // These are refused for: an unknown sensor type, an unknown condition, a threshold given as
    // text, an empty target list, a sensor as target, and an unknown source device.
    const std::vector<json> bodies = {automationBody("motion", "above", 25),
                                      automationBody("temperature", "over", 25),
                                      automationBody("temperature", "above", "25"),
                                      noTargets,
                                      sensorTarget,
                                      unknownSource};
    const auto before = call("GET", "/api/automations", token_).body;
    for (const auto& body : bodies)
        EXPECT_EQ(call("POST", "/api/automation", token_, body).status, 400) << body.dump();
    // On update, a text value for enabled is refused, and so is an unknown key such as target.
    EXPECT_EQ(call("PUT", "/api/automations/automation-cool", token_, json{{"enabled", "yes"}}).status, 400);
    EXPECT_EQ(
        call("PUT", "/api/automations/automation-cool", token_, json{{"condition", "above"}, {"target", 1}}).status,
        400);
    // An unknown automation id gives 404 rather than 400.
    EXPECT_EQ(call("PUT", "/api/automations/automation-nowhere", token_, json{{"enabled", true}}).status, 404);
    EXPECT_EQ(call("GET", "/api/automations", token_).body, before);
}

TEST_F(ActionsTest, AutomationsAreDeleted)
{
    EXPECT_EQ(call("DELETE", "/api/automations/automation-dry", token_).status, 200);
    EXPECT_TRUE(automation("automation-dry").is_null());
    // A second delete reports that the automation was not found.
    EXPECT_EQ(call("DELETE", "/api/automations/automation-dry", token_).message(), "Automation not found");
}
