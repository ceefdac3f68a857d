/*
 * Backs a flat QML list of scanned Bluetooth LE devices, with each row's shown name and remote id
 * as roles and the row count as a property. setDevices compares a new list with the one held, so
 * views keep the leading rows that did not change.
 */
#include "features/admin/found_devices_model.h"

#include <algorithm>

namespace admin {

QString shownDeviceName(const platform::BleDevice& device)
{
    return device.platformName.isEmpty() ? QStringLiteral("Unknown Device") : device.platformName;
}

FoundDevicesModel::FoundDevicesModel(QObject* parent) : QAbstractListModel(parent) {}

int FoundDevicesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(devices_.size()); }

QVariant FoundDevicesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const platform::BleDevice& device = devices_.at(index.row());
    switch (role) {
    case NameRole:
        return shownDeviceName(device);
    case RemoteIdRole:
        return device.remoteId;
    default:
        return {};
    }
}

QHash<int, QByteArray> FoundDevicesModel::roleNames() const { return {{NameRole, "name"}, {RemoteIdRole, "remoteId"}}; }

void FoundDevicesModel::setDevices(const QList<platform::BleDevice>& devices)
{
    // Length of the shared prefix: for old [A,B,C] and new [A,B,D,E], keep is 2, so row C is
    // removed and D and E are inserted at rows 2 and 3.
    const auto kept = std::mismatch(devices_.cbegin(), devices_.cend(), devices.cbegin(), devices.cend()).first;
    const int keep = int(kept - devices_.cbegin());
    const qsizetype before = devices_.size();
    if (keep < devices_.size()) {
        beginRemoveRows({}, keep, int(devices_.size()) - 1);
        devices_.resize(keep);
        endRemoveRows();
    }
    if (keep < devices.size()) {
        beginInsertRows({}, keep, int(devices.size()) - 1);
        devices_.append(devices.mid(keep));
        endInsertRows();
    }
    // A same-length swap such as [A,B] to [A,C] changes rows but not the count, so no signal is
    // sent.
    if (devices_.size() != before)
        emit countChanged();
}

} // namespace admin

#include "moc_found_devices_model.cpp"
