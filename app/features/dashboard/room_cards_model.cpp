#include "features/dashboard/room_cards_model.h"

namespace dashboard {

RoomCardsModel::RoomCardsModel(QObject* parent) : KeyedRowModel(EnvironmentRole - IdRole + 1, parent) {}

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
    };
}

} // namespace dashboard

#include "moc_room_cards_model.cpp"
