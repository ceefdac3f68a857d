#pragma once

#include "core/models/room.h"
#include "features/dashboard/device_refs.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace dashboard {

// The loaded devices sorted by room, built as a whole from one load and never edited. It
// shares the loaded list (a copy of a QList shares its records until one side changes) and
// points into its own share, so that no record is held twice however it is sorted. A room
// id without an entry reads as an empty list.
class DeviceCaches {
public:
    DeviceCaches() = default;
    DeviceCaches(const QList<core::Room>& rooms, const QList<core::Device>& devices);

    const DeviceRefs& devicesInRoom(const QString& roomId) const;
    const DeviceRefs& orvaneDevicesInRoom(const QString& roomId) const;
    const DeviceRefs& nimbrelDevicesInRoom(const QString& roomId) const;
    // Devices without a room id, or whose room is not among the loaded rooms.
    const DeviceRefs& devicesWithoutRooms() const { return withoutRooms_; }

private:
    // Only read, so that it never leaves the records the refs point at.
    QList<core::Device> devices_;
    QHash<QString, DeviceRefs> byRoom_;
    QHash<QString, DeviceRefs> orvaneByRoom_;
    QHash<QString, DeviceRefs> nimbrelByRoom_;
    DeviceRefs withoutRooms_;
};

} // namespace dashboard
