/*
 * Gives the device cards list its role names, mapping each role of the model's enum to the
 * property name that a QML delegate reads. The constructor passes the role count on to the keyed
 * row base.
 */
#include "features/devices/device_cards_model.h"

namespace devices {

// Role values run consecutively from DeviceIdRole to GangsRole, so this count is 20. A new role
// must go inside that range, or this expression no longer counts it.
DeviceCardsModel::DeviceCardsModel(QObject* parent) : KeyedRowModel(GangsRole - DeviceIdRole + 1, parent) {}

QHash<int, QByteArray> DeviceCardsModel::roleNames() const
{
    return {
        {DeviceIdRole, "deviceId"},
        {NameRole, "name"},
        {OnlineRole, "online"},
        {ConnectedRole, "connected"},
        {IconCodePointRole, "iconCodePoint"},
        {IconNameRole, "iconName"},
        {FavoriteRole, "favorite"},
        {UsageShownRole, "usageShown"},
        {RoomNameRole, "roomName"},
        {HasRoomRole, "hasRoom"},
        {BatteryShownRole, "batteryShown"},
        {BatteryLevelRole, "batteryLevel"},
        {BatteryGlyphRole, "batteryGlyph"},
        {BatteryLowRole, "batteryLow"},
        {NoRoomsNoticeRole, "noRoomsNotice"},
        {MissingRoomNoticeRole, "missingRoomNotice"},
        {GangGridShownRole, "gangGridShown"},
        {SwitchShownRole, "switchShown"},
        {SwitchOnRole, "switchOn"},
        {GangsRole, "gangs"},
    };
}

} // namespace devices

#include "moc_device_cards_model.cpp"
