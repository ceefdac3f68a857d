/*
 * Names the room chip rows' three roles for QML; the base is passed the role count, SelectedRole −
 * IdRole + 1, which is three.
 */
#include "features/devices/room_chips_model.h"

namespace devices {

RoomChipsModel::RoomChipsModel(QObject* parent) : KeyedRowModel(SelectedRole - IdRole + 1, parent) {}

QHash<int, QByteArray> RoomChipsModel::roleNames() const
{
    return {
        {IdRole, "roomId"},
        {NameRole, "name"},
        {SelectedRole, "selected"},
    };
}

} // namespace devices

#include "moc_room_chips_model.cpp"
