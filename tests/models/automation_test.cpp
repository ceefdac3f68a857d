/*
 * Checks how Automation::fromJson reads backend JSON: defaults for absent keys, how action and
 * enabled/status are mapped, which of two alternative keys wins, and which wrong types or
 * unreadable dates throw. It also checks the exact text toJson writes and that copyWith changes
 * only the named field. parse, ReadingClock and the time helpers come from the model test support.
 */
#include "core/models/automation.h"
#include "failure/failure.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

using core::Automation;

TEST(AutomationTest, EmptyObjectTakesEveryDefault)
{
    const ReadingClock clock;
    // An empty object must fill every field. createdAt comes from the time of reading, checked
    // through the clock made just before.
    const Automation automation = Automation::fromJson(parse("{}"));
    EXPECT_EQ(automation.id, "");
    EXPECT_EQ(automation.name, "Unknown Automation");
    EXPECT_EQ(automation.roomId, "");
    EXPECT_EQ(automation.deviceId, "");
    EXPECT_EQ(automation.triggerType, "temperature");
    EXPECT_EQ(automation.condition, "above");
    EXPECT_EQ(automation.threshold, std::nullopt);
    EXPECT_EQ(automation.actionType, "turn_on");
    EXPECT_EQ(automation.actionParams, Json::object());
    EXPECT_EQ(automation.status, "active");
    EXPECT_TRUE(clock.covers(automation.createdAt));
    EXPECT_EQ(automation.lastTriggered, std::nullopt);
    EXPECT_EQ(automation.triggerCount, 0);
}

TEST(AutomationTest, ActionAndStatusRules)
{
    const struct {
        const char* json;
        const char* actionType;
        const char* status;
    } cases[] = {
        {R"({"action": "off", "enabled": false})", "turn_off", "disabled"},
        {R"({"action": "on", "enabled": true, "status": "paused"})", "turn_on", "active"},
        {R"({"action": "set_temperature", "status": "paused"})", "set_temperature", "paused"},
        {R"({"action": "OFF"})", "OFF", "active"},
        {R"({"action": null, "enabled": null, "status": null})", "turn_on", "active"},
        {R"({"enabled": "yes", "status": "disabled"})", "turn_on", "disabled"},
    };
    for (const auto& c : cases) {
        const Automation automation = Automation::fromJson(parse(c.json));
        EXPECT_EQ(automation.actionType, c.actionType) << c.json;
        EXPECT_EQ(automation.status, c.status) << c.json;
    }
}

TEST(AutomationTest, AlternativeKeysAndNumbers)
{
    // Both device keys and both trigger keys are present to show which one wins.
    const Automation automation = Automation::fromJson(parse(R"({"source_device_id": "s", "device_id": "d",
        "trigger_type": "humidity", "threshold": 21, "last_triggered": "2024-01-01T00:00:00Z",
        "created_at": "2024-01-01", "trigger_count": 4})"));
    // "source_device_id" takes precedence over "device_id".
    EXPECT_EQ(automation.deviceId, "s");
    EXPECT_EQ(automation.triggerType, "humidity");
    EXPECT_EQ(automation.threshold, 21.0);
    // A timestamp ending in Z is read as UTC, while the date-only created_at is read as local
    // midnight.
    EXPECT_EQ(automation.lastTriggered, utcTime(2024, 1, 1));
    EXPECT_EQ(automation.createdAt, localTime(2024, 1, 1));
    EXPECT_EQ(automation.triggerCount, 4);

    const Automation other = Automation::fromJson(
        parse(R"({"device_id": "d", "sensor_type": "temperature", "trigger_type": "humidity", "threshold": 21.5})"));
    EXPECT_EQ(other.deviceId, "d");
    // "sensor_type" takes precedence over "trigger_type".
    EXPECT_EQ(other.triggerType, "temperature");
    EXPECT_EQ(other.threshold, 21.5);
}

TEST(AutomationTest, RefusedValues)
{
    // Each wrong JSON type throws TypeFailure. This includes a fractional trigger_count, and a bad
    // source_device_id even when device_id could stand in.
    for (const char* json :
         {R"({"action": 1})", R"({"threshold": "20"})", R"({"status": true})", R"({"trigger_count": 2.5})",
          R"({"action_params": []})", R"({"created_at": 5})", R"({"source_device_id": 5, "device_id": "d"})"})
        EXPECT_THROW(Automation::fromJson(parse(json)), core::TypeFailure) << json;
    // A string that is not a date is a format error rather than a type error.
    EXPECT_THROW(Automation::fromJson(parse(R"({"last_triggered": "never"})")), core::FormatFailure);
}

TEST(AutomationTest, WriterAndCopy)
{
    const Automation automation = Automation::fromJson(parse(R"({"_id": "a1", "name": "Cool down",
        "room_id": "r", "device_id": "d", "sensor_type": "temperature", "condition": "above", "threshold": 26,
        "action": "on", "action_params": {"gang": 1}, "enabled": true, "created_at": "2024-01-01T00:00:00Z",
        "trigger_count": 2})"));
    // Input keys are renamed on output: "_id" becomes id, sensor_type becomes trigger_type, and
    // action/enabled become action_type/status. The integer threshold is written as 26.0, unset
    // time fields as null, and created_at with milliseconds.
    EXPECT_EQ(automation.toJson().dump(),
              R"({"id":"a1","name":"Cool down","room_id":"r","device_id":"d","trigger_type":"temperature",)"
              R"("condition":"above","threshold":26.0,"time_condition":null,"specific_time":null,)"
              R"("action_type":"turn_on","action_params":{"gang":1},"status":"active",)"
              R"("created_at":"2024-01-01T00:00:00.000Z","last_triggered":null,"trigger_count":2})");

    const Automation paused = automation.copyWith({.status = QStringLiteral("paused")});
    EXPECT_EQ(paused.id, "a1");
    EXPECT_EQ(paused.status, "paused");
    // Setting the status back gives a value equal to the original, so copyWith changes nothing
    // else.
    EXPECT_EQ(paused.copyWith({.status = QStringLiteral("active")}), automation);
    EXPECT_EQ(automation.copyWith({.id = QStringLiteral("a2")}).id, "a2");
}
