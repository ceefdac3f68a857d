#pragma once

#include "core/models/device.h"

#include <QMetaType>

// Pages of this feature take the device they show as a property.
Q_DECLARE_METATYPE(core::Device)
