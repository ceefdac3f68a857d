#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QtQml/qqmlregistration.h>

namespace devices {

// The cards of the devices tab, one row per device that the room filter lets through, in
// the tab's order. The devices tab's state owns this model and makes a card's row when the
// list reads it.
class DeviceCardsModel : public app::KeyedRowModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The devices tab's state owns its cards")
public:
    enum Roles {
        DeviceIdRole = Qt::UserRole + 1, // the device's id, the row's key
        NameRole,                        // the device's name
        OnlineRole,                      // whether the icon shows the device as online
        ConnectedRole,                   // the connection flag: enables the controls
        IconCodePointRole,               // the icon's symbol code point, 0 for a named icon
        IconNameRole,                    // the icon's name when it has no code point
        FavoriteRole,                    // whether the device is a favourite
        UsageShownRole,                  // whether the usage button is shown
        RoomNameRole,                    // the room's name, empty when the room is unknown
        HasRoomRole,                     // whether the room lookup gave a name
        BatteryShownRole,                // whether the battery chip is shown
        BatteryLevelRole,                // the battery level in percent
        BatteryGlyphRole,                // the battery chip's glyph
        BatteryLowRole,                  // whether the battery chip is drawn in red tones
        NoRoomsNoticeRole,               // whether the tab has loaded no rooms at all
        MissingRoomNoticeRole,           // whether the device's room no longer exists
        GangGridShownRole,               // whether the gang grid is shown
        SwitchShownRole,                 // whether the plain on/off switch is shown
        SwitchOnRole,                    // the switch's position
        GangsRole,                       // the grid's cells: [{index, kind, title, label, glyph, on}]
    };
    Q_ENUM(Roles)

    explicit DeviceCardsModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
};

} // namespace devices
