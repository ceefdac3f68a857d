/*
 * Reads an Automation from backend JSON, writes it back, and makes copies with a new id or status.
 * For each missing key, fromJson passes the struct's own default as the fallback, so that field
 * keeps its default. Two small readers settle the action type and the status, which the JSON may
 * give in other forms.
 */
#include "core/models/automation.h"

#include "core/utils/iso8601.h"
#include "core/utils/json_dates.h"
#include "core/utils/json_reader.h"

namespace core {
namespace {

using json::Json;

// An "action" of "on" or "off" becomes "turn_on" or "turn_off", any other value is taken as its
// text, and a missing one gives "turn_on".
QString readActionType(const Json& json)
{
    const Json* action = json::valueOf(json, "action");
    if (action && *action == "on")
        return QStringLiteral("turn_on");
    if (action && *action == "off")
        return QStringLiteral("turn_off");
    return action ? json::asText(*action, "action") : QStringLiteral("turn_on");
}

// A boolean "enabled" wins, true giving "active" and false "disabled"; otherwise "status" is read,
// and it is "active" when missing.
QString readStatus(const Json& json)
{
    const Json* enabled = json::valueOf(json, "enabled");
    if (enabled && enabled->is_boolean())
        return enabled->get<bool>() ? QStringLiteral("active") : QStringLiteral("disabled");
    return json::textOr(json, "status", QStringLiteral("active"));
}

} // namespace

Automation Automation::fromJson(const Json& json)
{
    json::requireObject(json);
    Automation automation;
    automation.id = json::idOf(json);
    automation.name = json::textOr(json, "name", automation.name);
    automation.roomId = json::textOr(json, "room_id", {});
    // source_device_id is preferred over device_id; with neither, the id is empty.
    automation.deviceId = json::firstText(json, {"source_device_id", "device_id"}).value_or(QString());
    automation.triggerType = json::firstText(json, {"sensor_type", "trigger_type"}).value_or(automation.triggerType);
    automation.condition = json::textOr(json, "condition", automation.condition);
    automation.threshold = json::optionalNumber(json, "threshold");
    automation.timeCondition = json::optionalText(json, "time_condition");
    automation.specificTime = json::optionalText(json, "specific_time");
    automation.actionType = readActionType(json);
    automation.actionParams = json::objectOr(json, "action_params");
    automation.status = readStatus(json);
    // A missing created_at is filled by orLocalNow, while a missing last_triggered stays empty.
    automation.createdAt = json::orLocalNow(json::optionalIsoDate(json, "created_at"));
    automation.lastTriggered = json::optionalIsoDate(json, "last_triggered");
    automation.triggerCount = json::integerOr(json, "trigger_count", 0);
    return automation;
}

Json Automation::toJson() const
{
    Json json;
    json["id"] = json::toJson(id);
    json["name"] = json::toJson(name);
    json["room_id"] = json::toJson(roomId);
    json["device_id"] = json::toJson(deviceId);
    json["trigger_type"] = json::toJson(triggerType);
    json["condition"] = json::toJson(condition);
    // Absent optional values are written as JSON null.
    json["threshold"] = threshold ? Json(*threshold) : Json();
    json["time_condition"] = json::toJson(timeCondition);
    json["specific_time"] = json::toJson(specificTime);
    json["action_type"] = json::toJson(actionType);
    json["action_params"] = actionParams;
    json["status"] = json::toJson(status);
    json["created_at"] = json::toJson(toIso8601(createdAt));
    json["last_triggered"] = lastTriggered ? json::toJson(toIso8601(*lastTriggered)) : Json();
    json["trigger_count"] = triggerCount;
    return json;
}

// Only id and status can change; every other field is copied as it is.
Automation Automation::copyWith(const Changes& changes) const
{
    Automation copy = *this;
    if (changes.id)
        copy.id = *changes.id;
    if (changes.status)
        copy.status = *changes.status;
    return copy;
}

} // namespace core
