/*
 * Gives the dashboard list's roles their QML names. The row model's columns run from IdRole to
 * FirstWithoutRoomRole.
 */
#include "features/dashboard/room_cards_model.h"

namespace dashboard {

// The base gets the number of roles, twelve here. A role added after FirstWithoutRoomRole must
// become the new upper bound, or it gets no column.
RoomCardsModel::RoomCardsModel(QObject* parent) : KeyedRowModel(FirstWithoutRoomRole - IdRole + 1, parent) {}

QHash<int, QByteArray> RoomCardsModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {NameRole, "name"},
        {SymbolRole, "symbol"},
        {DeviceCountRole, "deviceCount"},
        {HasLightsRole, "hasLights"},
        {LightsOnRole, "lightsOn"},
        {LightsOfflineRole, "lightsOffline"},
        {EnvironmentRole, "environment"},
        {KindRole, "kind"},
        {DeviceIdRole, "deviceId"},
        {DeviceTypeRole, "deviceType"},
        {FirstWithoutRoomRole, "firstWithoutRoom"},
    };
}

} // namespace dashboard

#include "moc_room_cards_model.cpp"
