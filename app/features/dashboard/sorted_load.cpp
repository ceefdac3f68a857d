#include "features/dashboard/sorted_load.h"

#include "features/dashboard/room_cards_model.h"

namespace dashboard {

RoomCardKeys roomCardKeys(const QList<core::Room>& rooms, const DeviceRefs& withoutRooms)
{
    RoomCardKeys index;
    index.keys.reserve(rooms.size() + withoutRooms.size());
    index.placeOf.reserve(rooms.size() + withoutRooms.size());
    for (int i = 0; i < rooms.size(); ++i) {
        index.keys.append(rooms.at(i).id);
        index.placeOf.insert(index.keys.last(), i);
    }
    for (int i = 0; i < withoutRooms.size(); ++i) {
        index.keys.append(RoomCardsModel::kDeviceKeyPrefix + withoutRooms.at(i)->id);
        index.placeOf.insert(index.keys.last(), i);
    }
    return index;
}

SortedLoad sortLoad(QList<core::Room> rooms, QList<core::Device> devices, const QSet<QString>& favorites)
{
    SortedLoad sorted;
    // In place: a copy of every device would be a copy of all its readings.
    for (core::Device& device : devices)
        device.isFavorite = favorites.contains(device.id);
    sorted.rooms = std::move(rooms);
    sorted.devices = std::move(devices);
    sorted.caches = DeviceCaches(sorted.rooms, sorted.devices);
    sorted.cardKeys = roomCardKeys(sorted.rooms, sorted.caches.devicesWithoutRooms());
    return sorted;
}

} // namespace dashboard
