#pragma once

#include "core/models/device.h"
#include "core/models/room.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace devices {

using Json = nlohmann::ordered_json;

// A gang's "state" reads on only for the text "on" in any letter case; a boolean true, whose
// text form is "true", is off.
bool gangStateIsOn(const Json& gang);
// A gang's "state" is exactly the text "on".
bool gangStateEqualsOn(const Json& gang);
// A fan gang's "level": an integer as it is, anything else by its text form read as a
// decimal integer (0 when it is none), clamped to 0..3.
int fanLevelOf(const Json& gang);
// The first gang whose "name" contains "fan" in any letter case.
std::optional<int> fanGangIndex(const core::Device& device);
// The gang's "name" as text, none when it has no name.
std::optional<QString> gangName(const Json& gang);

// The name of the first room with that id.
std::optional<QString> roomNameFor(const QList<core::Room>& rooms, const std::optional<QString>& roomId);
bool hasDevicesWithMissingRooms(const QList<core::Device>& devices, const QList<core::Room>& rooms);

// Whether a card shows the device as online: a sensor reports it in its status map.
bool isShownOnline(const core::Device& device);

// What a gang is connected to, as its card shows it.
struct DeviceTypeInfo {
    int glyph;
    QString label;
};
DeviceTypeInfo deviceTypeInfo(const std::optional<QString>& connectedTo);

// The device icon of a type: a symbol code point, or 0 with a named icon.
struct DeviceIcon {
    int codePoint = 0;
    QString name;
};
DeviceIcon deviceIconFor(const QString& type);

int batteryGlyph(qint64 level);

} // namespace devices
