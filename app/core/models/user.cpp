/*
 * Reads and writes User profiles with camel-case keys. fromJson requires the identity, flag and
 * date fields and reads the names, phone, last login and preferences as optional. It passes the
 * raw "role" value, or a null pointer when none, to readUserRole, which falls back to owner
 * instead of failing. toJson writes every field, with null for an absent last login or
 * preferences.
 */
#include "core/models/user.h"

#include "core/utils/iso8601.h"
#include "core/utils/json_dates.h"
#include "core/utils/json_reader.h"

namespace core {

using json::Json;

User User::fromJson(const Json& json)
{
    json::requireObject(json);
    User user;
    user.id = json::requireText(json, "id");
    user.username = json::requireText(json, "username");
    user.email = json::requireText(json, "email");
    user.firstName = json::optionalText(json, "firstName");
    user.lastName = json::optionalText(json, "lastName");
    user.phoneNumber = json::optionalText(json, "phoneNumber");
    user.isAdmin = json::requireBool(json, "isAdmin");
    user.isVerified = json::requireBool(json, "isVerified");
    user.createdAt = json::requireIsoDate(json, "createdAt");
    user.updatedAt = json::requireIsoDate(json, "updatedAt");
    user.lastLoginAt = json::optionalIsoDate(json, "lastLoginAt");
    user.preferences = json::optionalObject(json, "preferences");
    // A missing key gives readUserRole a null pointer, which it turns into the owner role.
    user.role = readUserRole(json::valueOf(json, "role"));
    return user;
}

Json User::toJson() const
{
    Json json;
    json["id"] = json::toJson(id);
    json["username"] = json::toJson(username);
    json["email"] = json::toJson(email);
    json["firstName"] = json::toJson(firstName);
    json["lastName"] = json::toJson(lastName);
    json["phoneNumber"] = json::toJson(phoneNumber);
    json["isAdmin"] = isAdmin;
    json["isVerified"] = isVerified;
    json["createdAt"] = json::toJson(toIso8601(createdAt));
    json["updatedAt"] = json::toJson(toIso8601(updatedAt));
    json["lastLoginAt"] = lastLoginAt ? json::toJson(toIso8601(*lastLoginAt)) : Json();
    // Absent preferences are written as JSON null rather than left out.
    json["preferences"] = preferences.value_or(Json());
    // The role is written as a number even when it was read as a name, so "admin" goes back out as
    // 3.
    json["role"] = role;
    return json;
}

} // namespace core
