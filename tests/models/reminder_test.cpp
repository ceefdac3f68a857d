/*
 * Tests core::Reminder: the defaults that fromJson gives for missing members, zone-less dates read
 * as UTC despite the suite's UTC+05:30 zone, the inputs that raise FormatFailure or TypeFailure,
 * and the creation body that toJson writes.
 */
#include "core/models/reminder.h"
#include "failure/failure.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

using core::Reminder;
using namespace std::chrono_literals;

TEST(ReminderTest, EmptyObjectTakesEveryDefault)
{
    // Taken in UTC before reading, so a defaulted scheduledTime must be no earlier than it and
    // must also carry the UTC spec.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Reminder reminder = Reminder::fromJson(parse("{}"));
    EXPECT_EQ(reminder.id, "");
    EXPECT_EQ(reminder.deviceId, "");
    EXPECT_EQ(reminder.gangIndex, std::nullopt);
    EXPECT_EQ(reminder.action, "on");
    EXPECT_EQ(reminder.name, "");
    EXPECT_EQ(reminder.status, "scheduled");
    EXPECT_EQ(reminder.scheduledTime.timeSpec(), Qt::UTC);
    EXPECT_GE(reminder.scheduledTime, before);
    EXPECT_EQ(reminder.createdAt.timeSpec(), Qt::UTC);
    EXPECT_EQ(reminder.updatedAt, std::nullopt);
    EXPECT_EQ(reminder.executedAt, std::nullopt);
    EXPECT_EQ(reminder.message, std::nullopt);
    EXPECT_FALSE(reminder.isMultiAction);
    EXPECT_EQ(reminder.delayDuration, std::nullopt);
}

// Unlike parseIso8601 on its own, which reads zone-less text as local, the reminder reads these
// dates as UTC.
TEST(ReminderTest, ZoneLessDatesAreUtc)
{
    const Reminder reminder = Reminder::fromJson(parse(R"({"scheduled_time": "2024-06-01T18:30:00",
        "created_at": "2024-05-01 08:00:00.5", "updated_at": "2024-05-02T00:00:00", "executed_at": null})"));
    EXPECT_EQ(reminder.scheduledTime, utcTime(2024, 6, 1, 18, 30));
    EXPECT_EQ(reminder.scheduledTime.timeSpec(), Qt::UTC);
    EXPECT_EQ(reminder.createdAt, utcTime(2024, 5, 1, 8, 0, 0, 500));
    EXPECT_EQ(reminder.updatedAt, utcTime(2024, 5, 2));
    EXPECT_EQ(reminder.executedAt, std::nullopt);
}

TEST(ReminderTest, RefusedValues)
{
    // Dates with Z or an offset are refused, so the reminder accepts only zone-less dates. A delay
    // at the long long maximum is a format failure, not a type failure.
    const char* formatCases[] = {
        R"({"scheduled_time": "2024-06-01T18:30:00Z"})",
        R"({"created_at": "2024-06-01T18:30:00+02:00"})",
        R"({"executed_at": "later"})",
        R"({"delay_duration_minutes": 9223372036854775807})",
    };
    for (const char* json : formatCases)
        EXPECT_THROW(Reminder::fromJson(parse(json)), core::FormatFailure) << json;
    // Type failures here: a numeric date, a fractional gang entry, a bare number where a list is
    // needed, a fractional delay, 1 for a boolean and an object for the message.
    const char* typeCases[] = {
        R"({"scheduled_time": 1700000000})",  R"({"gang_index": [0, 1.5]})", R"({"gang_index": 0})",
        R"({"delay_duration_minutes": 1.5})", R"({"is_multi_action": 1})",   R"({"message": {}})",
    };
    for (const char* json : typeCases)
        EXPECT_THROW(Reminder::fromJson(parse(json)), core::TypeFailure) << json;
}

TEST(ReminderTest, WriterBuildsTheCreationBody)
{
    Reminder reminder;
    reminder.id = QStringLiteral("ignored");
    reminder.deviceId = QStringLiteral("d1");
    reminder.scheduledTime = utcTime(2024, 6, 1, 18, 30);
    reminder.name = QStringLiteral("Porch light");
    reminder.message = QStringLiteral("not sent");
    // The body leaves out id, createdAt and message, writes an unset gangIndex as an empty list,
    // omits the delay while it is unset and appends Z only for UTC times.
    EXPECT_EQ(reminder.toJson().dump(),
              R"({"device_id":"d1","gang_index":[],"action":"on","scheduled_time":"2024-06-01T18:30:00.000Z",)"
              R"("name":"Porch light","status":"scheduled","is_multi_action":false})");

    reminder.gangIndex = QList<qint64>{0, 2};
    reminder.isMultiAction = true;
    // 90 seconds is written as delay_duration_minutes 1, so whole minutes are kept and the
    // remainder is dropped.
    reminder.delayDuration = 90s;
    reminder.scheduledTime = localTime(2024, 6, 1, 18, 30);
    EXPECT_EQ(reminder.toJson().dump(),
              R"({"device_id":"d1","gang_index":[0,2],"action":"on","scheduled_time":"2024-06-01T18:30:00.000",)"
              R"("name":"Porch light","status":"scheduled","is_multi_action":true,"delay_duration_minutes":1})");
}

TEST(ReminderTest, ReadsDelayAndGangs)
{
    // "_id" fills id, the gang order stays as given, and the minutes read into a chrono duration
    // equal to 15min.
    const Reminder reminder = Reminder::fromJson(
        parse(R"({"_id": "r1", "gang_index": [1, 0], "delay_duration_minutes": 15, "is_multi_action": true})"));
    EXPECT_EQ(reminder.id, "r1");
    EXPECT_EQ(reminder.gangIndex, (QList<qint64>{1, 0}));
    EXPECT_EQ(reminder.delayDuration, 15min);
    EXPECT_TRUE(reminder.isMultiAction);
}
