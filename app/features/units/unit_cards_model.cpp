/*
 * Exposes unit cards to QML as keyed rows. The base is sized for the nine roles from IdRole to
 * DevicesTextRole, and roleNames gives each role the key that unitCardItem uses.
 */
#include "features/units/unit_cards_model.h"

namespace units {

UnitCardsModel::UnitCardsModel(QObject* parent) : KeyedRowModel(DevicesTextRole - IdRole + 1, parent) {}

QHash<int, QByteArray> UnitCardsModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {NameRole, "name"},
        {TypeLabelRole, "typeLabel"},
        {TypeIconRole, "typeIcon"},
        {AddressRole, "address"},
        {IsDefaultRole, "isDefault"},
        {SelectedRole, "selected"},
        {RoomsTextRole, "roomsText"},
        {DevicesTextRole, "devicesText"},
    };
}

} // namespace units

#include "moc_unit_cards_model.cpp"
