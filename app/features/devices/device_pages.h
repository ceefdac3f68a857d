#pragma once

#include "core/models/device.h"
#include "material/navigation/page.h"

namespace devices {

class DevicesScreenState;

// The pages that a device card opens, each given the device; the edit page also the tab.
material::Page consumptionPageFor(const core::Device& device);
material::Page editPageFor(const core::Device& device, DevicesScreenState* devicesScreen);

// The device that a page was given (an empty device for anything else).
core::Device deviceOf(const QVariant& value);

} // namespace devices
