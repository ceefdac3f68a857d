/*
 * Reads and writes Unit records. fromJson fills a missing name or type with the struct's defaults,
 * a missing count with 0, and reads dates only as ISO-8601 through json::tolerantDate.
 * shareTextsWith lets consecutive units in a list share equal owner and type texts. copyWith
 * returns an otherwise equal copy with a new default flag.
 */
#include "core/models/unit.h"

#include "core/models/repeated_text.h"
#include "core/utils/iso8601.h"
#include "core/utils/json_dates.h"
#include "core/utils/json_reader.h"

namespace core {
using json::Json;

Unit Unit::fromJson(const Json& json)
{
    json::requireObject(json);
    Unit unit;
    unit.id = json::idOf(json);
    unit.userId = json::textOr(json, "user_id", {});
    unit.name = json::textOr(json, "name", unit.name);
    // A missing type keeps the default "other", just as a missing name keeps "Unknown Unit".
    unit.type = json::textOr(json, "type", unit.type);
    unit.address = json::optionalText(json, "address");
    unit.description = json::optionalText(json, "description");
    unit.isDefault = json::boolOr(json, "is_default", false);
    // Unlike Room, only ISO-8601 is tried here, so an HTTP-form date counts as unreadable.
    unit.createdAt = json::tolerantDate(json, "created_at", tryParseIso8601);
    unit.updatedAt = json::tolerantDate(json, "updated_at", tryParseIso8601);
    unit.roomCount = json::integerOr(json, "room_count", 0);
    unit.deviceCount = json::integerOr(json, "device_count", 0);
    return unit;
}

void Unit::shareTextsWith(const Unit& previous)
{
    shareIfEqual(userId, previous.userId);
    shareIfEqual(type, previous.type);
}

Json Unit::toJson() const
{
    Json json;
    json["id"] = json::toJson(id);
    json["user_id"] = json::toJson(userId);
    json["name"] = json::toJson(name);
    json["type"] = json::toJson(type);
    json["address"] = json::toJson(address);
    json["description"] = json::toJson(description);
    json["is_default"] = isDefault;
    json["created_at"] = json::toJson(toIso8601(createdAt));
    json["updated_at"] = json::toJson(toIso8601(updatedAt));
    // The counts are written back as they were read, not recomputed from rooms or devices.
    json["room_count"] = roomCount;
    json["device_count"] = deviceCount;
    return json;
}

Unit Unit::copyWith(bool newIsDefault) const
{
    // Copies every field, ids and dates included, and changes only the flag.
    Unit copy = *this;
    copy.isDefault = newIsDefault;
    return copy;
}

} // namespace core
