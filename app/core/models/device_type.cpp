/*
 * Maps each device line to a lower-case wire string and a capitalised display name. It reads a
 * wire string back by scanning kDeviceTypes through deviceTypeWireString, and it matches a
 * Bluetooth advertised name to a line by using that same wire string as a prefix.
 */
#include "core/models/device_type.h"

namespace core {

QString deviceTypeWireString(DeviceType type)
{
    switch (type) {
    case DeviceType::orvane:
        return QStringLiteral("orvane");
    case DeviceType::nimbrel:
        return QStringLiteral("nimbrel");
    case DeviceType::quilvo:
        return QStringLiteral("quilvo");
    }
    return {};
}

QString deviceTypeDisplayName(DeviceType type)
{
    switch (type) {
    case DeviceType::orvane:
        return QStringLiteral("Orvane");
    case DeviceType::nimbrel:
        return QStringLiteral("Nimbrel");
    case DeviceType::quilvo:
        return QStringLiteral("Quilvo");
    }
    return {};
}

std::optional<DeviceType> deviceTypeFromWireString(QStringView wire)
{
    // Exact, case-sensitive comparison: "Orvane" gives none, "orvane" gives orvane.
    for (const DeviceType type : kDeviceTypes) {
        if (wire == deviceTypeWireString(type))
            return type;
    }
    return std::nullopt;
}

bool advertisedNameMatches(QStringView advertisedName, DeviceType type)
{
    // The name is copied and lower-cased before the prefix test, so "ORVANE-12" matches orvane;
    // the wire strings are already lower case.
    return advertisedName.toString().toLower().startsWith(deviceTypeWireString(type));
}

} // namespace core
