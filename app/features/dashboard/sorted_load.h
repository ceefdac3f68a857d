#pragma once

#include "core/list_models/keyed_row_model.h"
#include "core/models/device.h"
#include "core/models/room.h"
#include "features/dashboard/device_caches.h"

#include <QList>
#include <QSet>
#include <QString>

namespace dashboard {

// The dashboard list's keys in order: the rooms' ids, then kDeviceKeyPrefix and the id of each
// device without a room; each key's place is its row (the last for a repeated key).
app::KeyedRowModel::Places roomCardPlaces(const QList<core::Room>& rooms, const DeviceRefs& withoutRooms);

// One data load sorted for the screen. Made on a pool thread: for ten thousand rooms and
// devices the favourite flags, the caches and the keys held up the UI thread for tens of ms.
struct SortedLoad {
    QList<core::Room> rooms;
    QList<core::Device> devices; // each with its favourite flag set
    DeviceCaches caches;         // points into devices
    app::KeyedRowModel::Places cardPlaces;
};
SortedLoad sortLoad(QList<core::Room> rooms, QList<core::Device> devices, const QSet<QString>& favorites);

} // namespace dashboard
