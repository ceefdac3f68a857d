/*
 * Prepares one data load for the dashboard. It sets each device's favourite flag, moves the rooms
 * and devices into the result and builds the device caches over them. From the rooms and the
 * caches' devices without a room, it then works out the list's keys and the row of each.
 */
#include "features/dashboard/sorted_load.h"

#include "features/dashboard/room_cards_model.h"

namespace dashboard {

app::KeyedRowModel::Places roomCardPlaces(const QList<core::Room>& rooms, const DeviceRefs& withoutRooms)
{
    app::KeyedRowModel::Places places;
    // One key per room and one per device without a room.
    places.keys.reserve(rooms.size() + withoutRooms.size());
    for (const core::Room& room : rooms)
        places.keys.append(room.id);
    for (const core::Device* device : withoutRooms)
        places.keys.append(RoomCardsModel::kDeviceKeyPrefix + device->id);
    places.placeOf.reserve(places.keys.size());
    // A later key overwrites an earlier one in placeOf, so for keys [a, b, a] placeOf[a] is 2.
    for (int row = 0; row < places.keys.size(); ++row)
        places.placeOf.insert(places.keys.at(row), row);
    return places;
}

SortedLoad sortLoad(QList<core::Room> rooms, QList<core::Device> devices, const QSet<QString>& favorites)
{
    SortedLoad sorted;
    // In place: a copy of every device would be a copy of all its readings.
    for (core::Device& device : devices)
        device.isFavorite = favorites.contains(device.id);
    sorted.rooms = std::move(rooms);
    sorted.devices = std::move(devices);
    // The caches are made only once the lists sit in sorted, so they refer to the lists the result
    // holds.
    sorted.caches = DeviceCaches(sorted.rooms, sorted.devices);
    sorted.cardPlaces = roomCardPlaces(sorted.rooms, sorted.caches.devicesWithoutRooms());
    return sorted;
}

} // namespace dashboard
