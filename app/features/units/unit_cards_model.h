#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace units {

// The cards of the units list, one row per unit in the list's order. The list's state
// computes the rows (see unitCardItem) and owns this model.
class UnitCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The units list's state owns its cards")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the unit's id, the row's key
        NameRole,                  // the unit's name
        TypeLabelRole,             // its type in words
        TypeIconRole,              // the symbol code point of its type
        AddressRole,               // its address, empty when it has none
        IsDefaultRole,             // whether it is the default unit
        SelectedRole,              // whether it is this list's selected unit
        RoomsTextRole,             // "1 room", "2 rooms"
        DevicesTextRole,           // "0 devices", "1 device"
    };
    Q_ENUM(Roles)

    explicit UnitCardsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace units
