#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace core {

// The device lines, in their fixed order (index 0, 1, 2).
enum class DeviceType { orvane, nimbrel, quilvo };

inline constexpr std::array kDeviceTypes{DeviceType::orvane, DeviceType::nimbrel, DeviceType::quilvo};

// "orvane", "nimbrel", "quilvo": a Device's `type`, the soft registration's "device_type" and
// the prefix of the line's advertised Bluetooth names.
QString deviceTypeWireString(DeviceType type);
// "Orvane", "Nimbrel", "Quilvo".
QString deviceTypeDisplayName(DeviceType type);
std::optional<DeviceType> deviceTypeFromWireString(QStringView wire);

// A device found over Bluetooth LE belongs to a line when its advertised name, lower-cased,
// begins with the line's wire string.
bool advertisedNameMatches(QStringView advertisedName, DeviceType type);

} // namespace core
