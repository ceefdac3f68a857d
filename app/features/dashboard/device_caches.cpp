#include "features/dashboard/device_caches.h"

namespace dashboard {

namespace {

const QList<core::Device>& entryOf(const QHash<QString, QList<core::Device>>& map, const QString& roomId)
{
    static const QList<core::Device> none;
    const auto found = map.constFind(roomId);
    return found == map.constEnd() ? none : *found;
}

} // namespace

DeviceCaches::DeviceCaches(const QList<core::Room>& rooms, const QList<core::Device>& devices)
{
    for (const core::Room& room : rooms)
        roomIds_.insert(room.id);
    for (const core::Device& device : devices) {
        if (!device.roomId) {
            withoutRooms_.append(device);
            continue;
        }
        const QString& roomId = *device.roomId;
        byRoom_[roomId].append(device);
        if (device.type == QLatin1String("orvane"))
            orvaneByRoom_[roomId].append(device);
        else if (device.type == QLatin1String("nimbrel"))
            nimbrelByRoom_[roomId].append(device);
        if (!roomIds_.contains(roomId))
            withoutRooms_.append(device);
    }
}

const QList<core::Device>& DeviceCaches::devicesInRoom(const QString& roomId) const { return entryOf(byRoom_, roomId); }

const QList<core::Device>& DeviceCaches::orvaneDevicesInRoom(const QString& roomId) const
{
    return entryOf(orvaneByRoom_, roomId);
}

const QList<core::Device>& DeviceCaches::nimbrelDevicesInRoom(const QString& roomId) const
{
    return entryOf(nimbrelByRoom_, roomId);
}

} // namespace dashboard
