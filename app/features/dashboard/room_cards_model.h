#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace dashboard {

// The dashboard's list: one row per room of the selected unit in the backend's order, then
// one per device without a room. The dashboard's state owns this model and makes a row when
// the list reads it.
class RoomCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard's state owns its room cards")
public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the room's id, the row's key; a device's is kDeviceKeyPrefix and its id
        NameRole,                  // the room's name
        SymbolRole,                // the symbol chosen from its name
        DeviceCountRole,           // "2 devices"
        HasLightsRole,             // whether the lights tile is shown
        LightsOnRole,              // whether its lights are on
        LightsOfflineRole,         // whether its light switches are all offline
        EnvironmentRole,           // the readings tile's values, or null without a sensor
        KindRole,                  // "room" or "deviceWithoutRoom"
        DeviceIdRole,              // a device row's device id
        DeviceTypeRole,            // a device row's type as the backend sent it
        FirstWithoutRoomRole,      // whether a device row is the first, under the section's title
    };
    Q_ENUM(Roles)

    static constexpr QLatin1String kDeviceKeyPrefix{"device:"};

    explicit RoomCardsModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace dashboard
