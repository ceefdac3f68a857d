/*
 * Gives the room-choice rows their role count and the names QML uses for those roles.
 */
#include "features/units/room_choices_model.h"

namespace units {

// The count spans IdRole through ChosenRole, four roles. A role added after ChosenRole must move
// this bound.
RoomChoicesModel::RoomChoicesModel(QObject* parent) : KeyedRowModel(ChosenRole - IdRole + 1, parent) {}

QHash<int, QByteArray> RoomChoicesModel::roleNames() const
{
    return {
        {IdRole, "roomId"},
        {NameRole, "name"},
        {DescriptionRole, "description"},
        {ChosenRole, "chosen"},
    };
}

} // namespace units

#include "moc_room_choices_model.cpp"
