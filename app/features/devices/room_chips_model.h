#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace devices {

// The room filter chips of the devices tab after "All", one row per room of the unit. The
// devices tab's state owns it and marks the chosen room.
class RoomChipsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The devices tab's state owns its room chips")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the room's id, the row's key
        NameRole,                  // the room's name
        SelectedRole,              // whether the tab shows this room's devices only
    };
    Q_ENUM(Roles)

    explicit RoomChipsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace devices
