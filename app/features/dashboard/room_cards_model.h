#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace dashboard {

// The dashboard's room cards, one row per room of the selected unit in the backend's order.
// The dashboard's state computes the rows and owns this model.
class RoomCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard's state owns its room cards")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the room's id, the row's key
        NameRole,                  // the room's name
        SymbolRole,                // the symbol chosen from its name
        DeviceCountRole,           // "2 devices"
        HasLightsRole,             // whether the lights tile is shown
        LightsOnRole,              // whether its lights are on
        LightsOfflineRole,         // whether its light switches are all offline
        EnvironmentRole,           // the readings tile's values, or null without a sensor
    };
    Q_ENUM(Roles)

    explicit RoomCardsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace dashboard
