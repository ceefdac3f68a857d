/*
 * Reads and writes Room records and accepts dates in several text forms: ISO-8601, the HTTP date
 * form with a day name and GMT, or epoch milliseconds. readDateText tries these in turn, and
 * json::tolerantDate applies it to created_at and updated_at. shareTextsWith lets a list of rooms
 * hold a repeated owner or unit id once.
 */
#include "core/models/room.h"

#include "core/models/repeated_text.h"
#include "core/utils/integer_text.h"
#include "core/utils/iso8601.h"
#include "core/utils/json_dates.h"
#include "core/utils/json_reader.h"

#include <array>
#include <string>
#include <vector>

namespace core {
namespace {

using json::Json;

// Splits at every occurrence of the separator and keeps empty parts: "a, b" on ", " gives "a" and
// "b", and a text without the separator gives one part.
std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string monthNumber(std::string_view abbreviation)
{
    static constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (months[i] == abbreviation)
            return (i < 9 ? "0" : "") + std::to_string(i + 1);
    }
    // An unknown abbreviation becomes month "01" instead of failing.
    return "01";
}

// The HTTP date form, "Mon, 01 Jan 2024 10:00:00 GMT", read as a local time.
std::optional<Timestamp> readGmtForm(std::string_view text)
{
    const auto halves = split(text, ", ");
    // The day name and the rest must be separated by exactly one ", "; none or two give no date.
    if (halves.size() != 2)
        return std::nullopt;
    std::string rest(halves[1]);
    // Every " GMT" is removed, so what remains is read without a zone, as local time.
    for (std::size_t at; (at = rest.find(" GMT")) != std::string::npos;)
        rest.erase(at, 4);
    // The rest may already be ISO-8601, in which case it is taken as it stands.
    if (auto time = tryParseIso8601(rest))
        return time;
    const auto parts = split(rest, " ");
    if (parts.size() != 4)
        return std::nullopt;
    // A one-digit day gets a leading zero: "5" becomes "05".
    const std::string day = parts[0].size() < 2 ? "0" + std::string(parts[0]) : std::string(parts[0]);
    // Rebuilt as year-month-dayTtime: parts "05", "Mar", <year>, "10:00:00" give
    // "<year>-03-05T10:00:00".
    const std::string built =
        std::string(parts[2]) + "-" + monthNumber(parts[1]) + "-" + day + "T" + std::string(parts[3]);
    return tryParseIso8601(built);
}

// ISO-8601, else the HTTP date form, else a text of epoch milliseconds.
std::optional<Timestamp> readDateText(std::string_view text)
{
    if (auto time = tryParseIso8601(text))
        return time;
    // The HTTP form is tried only when the text has both a comma and "GMT"; if that reading fails,
    // the text is not tried as milliseconds.
    if (text.find(',') != std::string::npos && text.find("GMT") != std::string::npos)
        return readGmtForm(text);
    // Otherwise a decimal integer text is read as epoch milliseconds in local time.
    if (const auto milliseconds =
            parseDecimalInteger(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))))
        return json::localTimeFromEpochMs(*milliseconds);
    return std::nullopt;
}

} // namespace

Room Room::fromJson(const Json& json)
{
    json::requireObject(json);
    Room room;
    room.id = json::idOf(json);
    room.name = json::textOr(json, "name", room.name);
    room.userId = json::textOr(json, "user_id", {});
    // unit_id is read from the snake-case key, else from the camel-case one.
    room.unitId = json::firstText(json, {"unit_id", "unitId"});
    room.description = json::optionalText(json, "description");
    room.createdAt = json::tolerantDate(json, "created_at", readDateText);
    room.updatedAt = json::tolerantDate(json, "updated_at", readDateText);
    // A missing device_ids gives an empty list.
    room.deviceIds = json::optionalTextList(json, "device_ids").value_or(QStringList());
    return room;
}

void Room::shareTextsWith(const Room& previous)
{
    shareIfEqual(userId, previous.userId);
    shareIfEqual(unitId, previous.unitId);
}

Json Room::toJson() const
{
    Json json;
    json["id"] = json::toJson(id);
    json["name"] = json::toJson(name);
    json["user_id"] = json::toJson(userId);
    json["unit_id"] = json::toJson(unitId);
    json["description"] = json::toJson(description);
    json["created_at"] = json::toJson(toIso8601(createdAt));
    json["updated_at"] = json::toJson(toIso8601(updatedAt));
    // device_ids is always written as an array, [] when the room has none.
    Json deviceIdList = Json::array();
    for (const QString& deviceId : deviceIds)
        deviceIdList.push_back(json::toJson(deviceId));
    json["device_ids"] = std::move(deviceIdList);
    return json;
}

} // namespace core
