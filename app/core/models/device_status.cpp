/*
 * Converts device statuses to and from their upper-case wire names. The reverse lookup walks
 * kDeviceStatuses and compares each value's name, so both directions rest on the one switch.
 */
#include "core/models/device_status.h"

namespace core {

QString deviceStatusName(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::ACTIVE:
        return QStringLiteral("ACTIVE");
    case DeviceStatus::IDLE:
        return QStringLiteral("IDLE");
    case DeviceStatus::CHARGING:
        return QStringLiteral("CHARGING");
    case DeviceStatus::MAINTENANCE:
        return QStringLiteral("MAINTENANCE");
    case DeviceStatus::ERROR:
        return QStringLiteral("ERROR");
    case DeviceStatus::MEDITATIVE:
        return QStringLiteral("MEDITATIVE");
    }
    // Reached only for a value outside the enum's named members, which gives an empty text.
    return {};
}

std::optional<DeviceStatus> deviceStatusFromName(QStringView name)
{
    // Linear search over the six values; a lower-case name such as "active" matches none.
    for (const DeviceStatus status : kDeviceStatuses) {
        if (name == deviceStatusName(status))
            return status;
    }
    return std::nullopt;
}

} // namespace core
