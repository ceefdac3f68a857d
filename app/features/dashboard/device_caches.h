#pragma once

#include "core/models/device.h"
#include "core/models/room.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace dashboard {

// The loaded devices sorted by room, built as a whole from one load and never edited.
// A room id without an entry reads as an empty list.
class DeviceCaches {
public:
    DeviceCaches() = default;
    DeviceCaches(const QList<core::Room>& rooms, const QList<core::Device>& devices);

    const QList<core::Device>& devicesInRoom(const QString& roomId) const;
    const QList<core::Device>& orvaneDevicesInRoom(const QString& roomId) const;
    const QList<core::Device>& nimbrelDevicesInRoom(const QString& roomId) const;
    // Devices without a room id, or whose room is not among the loaded rooms.
    const QList<core::Device>& devicesWithoutRooms() const { return withoutRooms_; }

private:
    QHash<QString, QList<core::Device>> byRoom_;
    QHash<QString, QList<core::Device>> orvaneByRoom_;
    QHash<QString, QList<core::Device>> nimbrelByRoom_;
    QSet<QString> roomIds_;
    QList<core::Device> withoutRooms_;
};

} // namespace dashboard
