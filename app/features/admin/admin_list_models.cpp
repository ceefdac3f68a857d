/*
 * Sets up the console's two card models: each constructor passes KeyedRowModel a role count
 * spanning its enum from first to last role, and roleNames maps those roles to the names QML
 * delegates read.
 */
#include "features/admin/admin_list_models.h"

namespace admin {

// DevicesRole - UserIdRole + 1 is 4, one per role; a role added after the last one must become the
// new end of this span.
AdminUserCardsModel::AdminUserCardsModel(QObject* parent) : KeyedRowModel(DevicesRole - UserIdRole + 1, parent) {}

QHash<int, QByteArray> AdminUserCardsModel::roleNames() const
{
    return {
        {UserIdRole, "userId"},
        {NameRole, "name"},
        {EmailRole, "email"},
        {DevicesRole, "devices"},
    };
}

AdminDeviceCardsModel::AdminDeviceCardsModel(QObject* parent) : KeyedRowModel(IconRole - IdRole + 1, parent) {}

QHash<int, QByteArray> AdminDeviceCardsModel::roleNames() const
{
    return {
        {IdRole, "id"}, {NameRole, "name"}, {OwnerRole, "owner"}, {ConnectedRole, "connected"}, {IconRole, "icon"},
    };
}

} // namespace admin

#include "moc_admin_list_models.cpp"
