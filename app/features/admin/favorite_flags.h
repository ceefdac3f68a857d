#pragma once

#include "core/models/device.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace admin {

// The devices with their favourite flags set from this computer's favourites, as every
// screen that loads devices marks them. Raises when the favourites cannot be read.
QCoro::Task<QList<core::Device>> withFavoriteFlags(QList<core::Device> devices);

} // namespace admin
