/*
 * Reads and writes Reminder records for the backend. fromJson fills each field through the
 * json_reader helpers and reads zone-less date texts as UTC by appending "Z" first. The two
 * required dates fall back through json::orUtcNow, and the optional minute delay is range-checked
 * before it becomes seconds. toJson writes only what a new reminder's body needs, leaving out the
 * id, the creation, update and execution dates and the message.
 */
#include "core/models/reminder.h"

#include "failure/failure.h"
#include "core/utils/iso8601.h"
#include "core/utils/json_dates.h"
#include "core/utils/json_reader.h"

#include <limits>
#include <string>

namespace core {
namespace {

using json::Json;

// The zone-less text is meant as UTC, so "Z" is appended before reading.
std::optional<Timestamp> readUtcDate(const Json& json, std::string_view key)
{
    const Json* value = json::valueOf(json, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        json::failType(*value, "String", key);
    // Appending "Z" makes a text that already carries a zone unreadable, which is how such a text
    // ends in FormatFailure; "T10:00:00"-style texts are read as UTC.
    return parseIso8601(value->get_ref<const Json::string_t&>() + "Z");
}

std::optional<std::chrono::seconds> readDelay(const Json& json)
{
    const auto minutes = json::optionalInteger(json, "delay_duration_minutes");
    if (!minutes)
        return std::nullopt;
    // limit is qint64's maximum divided by 60 (about 1.5e17), so any accepted minute count still
    // fits in qint64 once converted to seconds.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 60;
    if (*minutes > limit || *minutes < -limit)
        throw FormatFailure("FormatException: delay_duration_minutes out of range: " + std::to_string(*minutes));
    // The minutes convert implicitly to the seconds the field holds: 5 minutes becomes 300
    // seconds.
    return std::chrono::minutes(*minutes);
}

} // namespace

Reminder Reminder::fromJson(const Json& json)
{
    json::requireObject(json);
    Reminder reminder;
    reminder.id = json::idOf(json);
    reminder.deviceId = json::textOr(json, "device_id", {});
    reminder.gangIndex = json::optionalIntegerList(json, "gang_index");
    reminder.action = json::textOr(json, "action", reminder.action);
    // When scheduled_time is missing, json::orUtcNow supplies the fallback instead of raising.
    reminder.scheduledTime = json::orUtcNow(readUtcDate(json, "scheduled_time"));
    reminder.name = json::textOr(json, "name", {});
    reminder.status = json::textOr(json, "status", reminder.status);
    reminder.createdAt = json::orUtcNow(readUtcDate(json, "created_at"));
    reminder.updatedAt = readUtcDate(json, "updated_at");
    reminder.executedAt = readUtcDate(json, "executed_at");
    reminder.message = json::optionalText(json, "message");
    reminder.isMultiAction = json::boolOr(json, "is_multi_action", false);
    reminder.delayDuration = readDelay(json);
    return reminder;
}

Json Reminder::toJson() const
{
    Json json;
    json["device_id"] = json::toJson(deviceId);
    Json gangs = Json::array();
    // A missing gang list is sent as an empty array, not as null.
    for (const qint64 gang : gangIndex.value_or(QList<qint64>()))
        gangs.push_back(gang);
    json["gang_index"] = std::move(gangs);
    json["action"] = json::toJson(action);
    json["scheduled_time"] = json::toJson(toIso8601(scheduledTime));
    json["name"] = json::toJson(name);
    json["status"] = json::toJson(status);
    json["is_multi_action"] = isMultiAction;
    if (delayDuration)
        json["delay_duration_minutes"] = std::chrono::duration_cast<std::chrono::minutes>(*delayDuration).count();
    return json;
}

} // namespace core
