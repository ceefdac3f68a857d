#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace core {

// A device's state. The value names, upper case, are the wire form.
enum class DeviceStatus { ACTIVE, IDLE, CHARGING, MAINTENANCE, ERROR, MEDITATIVE };

inline constexpr std::array kDeviceStatuses{DeviceStatus::ACTIVE,      DeviceStatus::IDLE,  DeviceStatus::CHARGING,
                                            DeviceStatus::MAINTENANCE, DeviceStatus::ERROR, DeviceStatus::MEDITATIVE};

QString deviceStatusName(DeviceStatus status);
// The value whose name equals the text exactly (case-sensitive), or none.
std::optional<DeviceStatus> deviceStatusFromName(QStringView name);

} // namespace core
