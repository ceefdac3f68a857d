#pragma once

#include "core/models/device.h"

#include <QList>

namespace dashboard {

// Devices of the loaded list, by address: a room's share of it without copying a record.
using DeviceRefs = QList<const core::Device*>;

} // namespace dashboard
