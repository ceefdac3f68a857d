#pragma once

namespace core {

// A device's installation stage, as the admin console groups devices.
enum class DeviceCategory { registered, assigned, installed };

} // namespace core
