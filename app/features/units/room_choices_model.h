#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace units {

// The rooms offered for a new unit, one row per room in the answer's order with whether it
// is ticked. The room assignment's state computes the rows and owns this model.
class RoomChoicesModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The room assignment's state owns its rooms")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the room's id, the row's key
        NameRole,                  // the room's name
        DescriptionRole,           // its description, empty when it has none
        ChosenRole,                // whether it is ticked to move into the unit
    };
    Q_ENUM(Roles)

    explicit RoomChoicesModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace units
