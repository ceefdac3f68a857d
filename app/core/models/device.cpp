/*
 * Reads a Device from backend JSON, writes it back, and makes copies with a new name or favourite
 * flag. "status" may be a name or an object. An object marks the device active and is kept as
 * text. It also feeds the battery level, the connected flag and the gangs, each falling back to
 * top-level keys or defaults where the object lacks them. The rvalue reader takes nested objects
 * out of the JSON, and the const reader copies the JSON first and hands the copy over.
 */
#include "core/models/device.h"

#include "core/utils/iso8601.h"
#include "core/utils/json_dates.h"
#include "core/utils/json_reader.h"

namespace core {
namespace {

using json::Json;

// A missing or null status gives IDLE, an object gives ACTIVE, and a name that
// deviceStatusFromName does not know also gives IDLE.
DeviceStatus readDeviceStatus(const Json& json)
{
    const auto it = json.find("status");
    if (it == json.end() || it->is_null())
        return DeviceStatus::IDLE;
    if (it->is_object())
        return DeviceStatus::ACTIVE;
    return deviceStatusFromName(json::asText(*it, "status")).value_or(DeviceStatus::IDLE);
}

// The status object's battery_level wins whenever the key is there, with null reading as 0; only
// without it is the top-level key read, so {"status":{"battery_level":null},"battery_level":50}
// gives 0.
qint64 readBatteryLevel(const Json& json, const Json* statusObject)
{
    if (statusObject) {
        const auto it = statusObject->find("battery_level");
        if (it != statusObject->end())
            return it->is_null() ? 0 : json::asTruncatedInteger(*it, "status.battery_level");
    }
    return json::integerOr(json, "battery_level", 0);
}

// No position gives a default GeoPosition; a missing coordinate reads as 0.0, so {"latitude":1.5}
// gives (1.5, 0.0).
GeoPosition readPosition(const Json& json)
{
    const Json* position = json::valueOf(json, "position");
    if (!position)
        return {};
    if (!position->is_object())
        json::failType(*position, "Map<String, dynamic>", "position");
    // A key that is present must hold a number; null is refused like any other type.
    const auto coordinate = [position](const char* key) {
        const auto it = position->find(key);
        return it == position->end() ? 0.0 : json::asNumber(*it, key);
    };
    const double latitude = coordinate("latitude");
    return GeoPosition(latitude, coordinate("longitude"));
}

// Connected when either the status object or the top level says true; a missing key counts as
// false.
bool readConnected(const Json& json, const Json* statusObject)
{
    const bool fromStatus = statusObject && json::boolOr(*statusObject, "is_connected", false);
    const bool topLevel = json::boolOr(json, "is_connected", false);
    return fromStatus || topLevel;
}

// The first key spelling present is lower-cased; when its text is empty or neither key is present,
// a device without a user gets "registered" and one with a user gets "installed".
QString readRegistrationStatus(const Json& json, const QString& userId)
{
    if (const Json* value = json::firstValueOf(json, {"registration_status", "registrationStatus"})) {
        const QString text = json::textForm(*value);
        if (!text.isEmpty())
            return text.toLower();
    }
    return userId.isEmpty() ? QStringLiteral("registered") : QStringLiteral("installed");
}

// No status object or no "gangs" key gives none, while a null "gangs" gives an empty list, keeping
// an absent list apart from an empty one.
std::optional<QList<Json>> readGangs(const Json* statusObject)
{
    if (!statusObject)
        return std::nullopt;
    const auto it = statusObject->find("gangs");
    if (it == statusObject->end())
        return std::nullopt;
    if (it->is_null())
        return QList<Json>();
    return json::optionalObjectList(*statusObject, "gangs");
}

} // namespace

// Copies the JSON so the moving reader can take its nested objects.
Device Device::fromJson(const Json& json) { return fromJson(Json(json)); }

Device Device::fromJson(Json&& json)
{
    json::requireObject(json);
    Device device;
    device.id = json::idOf(json);
    device.name = json::textOr(json, "name", device.name);
    device.model = json::textOr(json, "model", device.model);
    device.serialNumber = json::textOr(json, "serial_number", {});
    device.type = json::textOr(json, "type", device.type);
    device.deviceStatus = readDeviceStatus(json);
    const auto statusIt = json.find("status");
    // A status given as a name leaves status as its default text and statusObject null.
    const bool hasStatusObject = statusIt != json.end() && statusIt->is_object();
    if (hasStatusObject)
        device.status = JsonText(*statusIt);
    const Json* statusObject = hasStatusObject ? &*statusIt : nullptr;
    device.batteryLevel = readBatteryLevel(json, statusObject);
    device.position = readPosition(json);
    device.sensorData = JsonText(json::takeObjectOr(json, "sensor_data"));
    device.lastUpdated = json::orLocalNow(json::optionalIsoDate(json, "last_updated"));
    device.isConnected = readConnected(json, statusObject);
    device.userId = json::textOr(json, "user_id", {});
    device.registrationStatus = readRegistrationStatus(json, device.userId);
    device.roomId = json::optionalText(json, "room_id");
    device.roomName = json::optionalText(json, "room_name");
    device.work = json::boolOr(json, "work", false);
    device.walking = json::boolOr(json, "walking", false);
    device.charging = json::boolOr(json, "charging", false);
    device.ledState = JsonText(json::takeObjectOr(json, "led_state"));
    device.oledState = JsonText(json::takeObjectOr(json, "oled_state"));
    device.cycleState = json::textOr(json, "cycle_state", {});
    device.goalState = JsonText(json::takeObjectOr(json, "goal_state"));
    device.gangs = readGangs(statusObject);
    return device;
}

Device::Json Device::toJson() const
{
    Json json;
    json["id"] = json::toJson(id);
    json["name"] = json::toJson(name);
    json["model"] = json::toJson(model);
    json["serial_number"] = json::toJson(serialNumber);
    json["type"] = json::toJson(type);
    json["status"] = status.json();
    json["battery_level"] = batteryLevel;
    // The position is always written as an object, default coordinates included.
    json["position"] = {{"latitude", position.latitude()}, {"longitude", position.longitude()}};
    json["sensor_data"] = sensorData.json();
    json["last_updated"] = json::toJson(toIso8601(lastUpdated));
    json["is_connected"] = isConnected;
    json["user_id"] = json::toJson(userId);
    json["registration_status"] = json::toJson(registrationStatus);
    json["room_id"] = json::toJson(roomId);
    json["room_name"] = json::toJson(roomName);
    json["work"] = work;
    json["walking"] = walking;
    json["charging"] = charging;
    json["led_state"] = ledState.json();
    json["oled_state"] = oledState.json();
    json["cycle_state"] = json::toJson(cycleState);
    json["goal_state"] = goalState.json();
    json["gangs"] = gangs ? Json(*gangs) : Json();
    return json;
}

// Only name and isFavorite can change; every other field is copied.
Device Device::copyWith(const Changes& changes) const
{
    Device copy = *this;
    if (changes.name)
        copy.name = *changes.name;
    if (changes.isFavorite)
        copy.isFavorite = *changes.isFavorite;
    return copy;
}

} // namespace core
