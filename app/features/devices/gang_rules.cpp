/*
 * Reads gang, room and device records into what device cards show. Gang fields are JSON values
 * that may be text, numbers or absent, and most readers go through their text form. Every reader
 * treats a non-object gang as having no fields. The glyph tables map lowercase kind texts to a
 * fixed code point and label, with a generic entry as the fallback.
 */
#include "features/devices/gang_rules.h"

#include "core/utils/integer_text.h"
#include "core/utils/json_reader.h"

#include <algorithm>

namespace devices {

namespace {

// The text form of the value under key; the empty text when it is absent.
QString textFormOf(const Json& record, const char* key)
{
    // A non-object record has no keys here, so it reads as empty text.
    if (!record.is_object())
        return {};
    const auto found = record.find(key);
    return found == record.end() ? QString() : core::json::textForm(*found);
}

} // namespace

// The text form is lowercased, so "ON" and "On" also read on; a missing state gives empty text,
// which is off.
bool gangStateIsOn(const Json& gang) { return textFormOf(gang, "state").toLower() == QLatin1String("on"); }

bool gangStateEqualsOn(const Json& gang)
{
    const auto state = gang.is_object() ? gang.find("state") : gang.end();
    // Unlike gangStateIsOn, "ON" and any non-string value read off here.
    return state != gang.end() && state->is_string() && state->get<std::string>() == "on";
}

int fanLevelOf(const Json& gang)
{
    qint64 level = 0;
    const auto found = gang.is_object() ? gang.find("level") : gang.end();
    // Example: 5 clamps to 3, -1 clamps to 0, the text "2" parses to 2, and "high" gives no number
    // and so 0.
    if (found != gang.end() && core::json::isInteger(*found))
        level = found->get<qint64>();
    else
        level = core::parseDecimalInteger(textFormOf(gang, "level")).value_or(0);
    // The clamp runs on the 64-bit value before narrowing, so a huge level cannot wrap into the
    // int range.
    return int(std::clamp<qint64>(level, 0, 3));
}

std::optional<int> fanGangIndex(const core::Device& device)
{
    if (!device.gangs)
        return std::nullopt;
    for (qsizetype i = 0; i < device.gangs->size(); ++i) {
        // Matches a substring, so "Ceiling Fan 2" counts. A device with no gangs list, or with no
        // matching name, gives none.
        if (textFormOf(device.gangs->at(i), "name").toLower().contains(QLatin1String("fan")))
            return int(i);
    }
    return std::nullopt;
}

std::optional<QString> gangName(const Json& gang)
{
    const auto found = gang.is_object() ? gang.find("name") : gang.end();
    // A JSON null name counts as no name; a number name comes back in its text form.
    if (found == gang.end() || found->is_null())
        return std::nullopt;
    return core::json::textForm(*found);
}

std::optional<QString> roomNameFor(const QList<core::Room>& rooms, const std::optional<QString>& roomId)
{
    if (!roomId)
        return std::nullopt;
    // With duplicate ids, the first room in list order wins.
    const auto room = std::find_if(rooms.cbegin(), rooms.cend(), [&](const core::Room& r) { return r.id == *roomId; });
    if (room == rooms.cend())
        return std::nullopt;
    return room->name;
}

bool hasDevicesWithMissingRooms(const QList<core::Device>& devices, const QList<core::Room>& rooms)
{
    // Only devices with a room id count. An id that names no room in the list makes the result
    // true, and an empty device list gives false.
    return std::any_of(devices.cbegin(), devices.cend(),
                       [&](const core::Device& device) { return device.roomId && !roomNameFor(rooms, device.roomId); });
}

bool isShownOnline(const core::Device& device)
{
    // Only the type "nimbrel" reads its status map; every other type uses its isConnected flag.
    if (device.type != QLatin1String("nimbrel"))
        return device.isConnected;
    const Json status = device.status.json();
    const auto found = status.is_object() ? status.find("is_connected") : status.end();
    // A missing key, or any non-boolean value, reads offline.
    return found != status.end() && found->is_boolean() && found->get<bool>();
}

DeviceTypeInfo deviceTypeInfo(const std::optional<QString>& connectedTo)
{
    // An absent connectedTo reads as empty text and so falls to the generic entry. Matching
    // ignores letter case but not surrounding spaces.
    const QString kind = connectedTo.value_or(QString()).toLower();
    if (kind == QLatin1String("light"))
        return {0xF02A, QStringLiteral("Light")};
    if (kind == QLatin1String("lamp"))
        return {0xE21E, QStringLiteral("Floor Lamp")};
    if (kind == QLatin1String("lightbulb") || kind == QLatin1String("light bulb"))
        return {0xE90F, QStringLiteral("Lightbulb")};
    if (kind == QLatin1String("aircon"))
        return {0xEB3B, QStringLiteral("AC")};
    if (kind == QLatin1String("tv"))
        return {0xE63B, QStringLiteral("TV")};
    if (kind == QLatin1String("fridge"))
        return {0xEB47, QStringLiteral("Fridge")};
    if (kind == QLatin1String("socket"))
        return {0xE844, QStringLiteral("Outlet")};
    if (kind == QLatin1String("fan"))
        return {0xF168, QStringLiteral("Fan")};
    return {0xF2E1, QStringLiteral("Device")};
}

DeviceIcon deviceIconFor(const QString& type)
{
    // Each type gets either a code point with an empty name, or 0 with a named icon. Comparison is
    // exact and case-sensitive.
    if (type == QLatin1String("light"))
        return {0, QStringLiteral("lightbulb")};
    if (type == QLatin1String("orvane"))
        return {0xE1F4, {}};
    if (type == QLatin1String("speaker"))
        return {0, QStringLiteral("speaker")};
    if (type == QLatin1String("quilvo"))
        return {0xE97E, {}};
    if (type == QLatin1String("nimbrel"))
        return {0, QStringLiteral("sensors")};
    return {0, QStringLiteral("device_unknown")};
}

int batteryGlyph(qint64 level)
{
    // Each threshold is an inclusive upper bound. For example, 50 passes the 49 step and lands in
    // the 74 step. 99 and above take the last glyph, and any negative value takes the first.
    if (level <= 14)
        return 0xE19C;
    if (level <= 34)
        return 0xF09D;
    if (level <= 49)
        return 0xF09E;
    if (level <= 74)
        return 0xF09F;
    if (level <= 94)
        return 0xF0A0;
    if (level <= 98)
        return 0xF0A1;
    return 0xE1A5;
}

} // namespace devices
