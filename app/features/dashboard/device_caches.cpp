/*
 * Sorts the devices of one load into per-room lists of pointers, one list for all of a room's
 * devices and one each for its Orvane and Nimbrel devices, plus a list of devices with no usable
 * room. The pointers lead into the object's own copy of the device list. Each lookup returns the
 * stored list, or a shared empty list for a room id it has no entry for.
 */
#include "features/dashboard/device_caches.h"

namespace dashboard {

namespace {

const DeviceRefs& entryOf(const QHash<QString, DeviceRefs>& map, const QString& roomId)
{
    // A function-local static, so the reference handed back for an unknown room stays valid after
    // the call returns.
    static const DeviceRefs none;
    const auto found = map.constFind(roomId);
    return found == map.constEnd() ? none : *found;
}

} // namespace

DeviceCaches::DeviceCaches(const QList<core::Room>& rooms, const QList<core::Device>& devices) : devices_(devices)
{
    QSet<QString> roomIds;
    for (const core::Room& room : rooms)
        roomIds.insert(room.id);
    // Iterating the member through std::as_const keeps the list from detaching, so the stored
    // addresses are those of devices_' own records.
    for (const core::Device& device : std::as_const(devices_)) {
        if (!device.roomId) {
            withoutRooms_.append(&device);
            continue;
        }
        const QString& roomId = *device.roomId;
        byRoom_[roomId].append(&device);
        if (device.type == QLatin1String("orvane"))
            orvaneByRoom_[roomId].append(&device);
        else if (device.type == QLatin1String("nimbrel"))
            nimbrelByRoom_[roomId].append(&device);
        // A device whose room is not loaded is still filed under its room id and is also listed as
        // without a room.
        if (!roomIds.contains(roomId))
            withoutRooms_.append(&device);
    }
}

const DeviceRefs& DeviceCaches::devicesInRoom(const QString& roomId) const { return entryOf(byRoom_, roomId); }

const DeviceRefs& DeviceCaches::orvaneDevicesInRoom(const QString& roomId) const
{
    return entryOf(orvaneByRoom_, roomId);
}

const DeviceRefs& DeviceCaches::nimbrelDevicesInRoom(const QString& roomId) const
{
    return entryOf(nimbrelByRoom_, roomId);
}

} // namespace dashboard
