#pragma once

#include "platform/ble_central.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace admin {

// The Bluetooth LE devices a soft-registration scan has listed, in the order found.
class FoundDevicesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the soft-registration page")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1, // "name": the platform name, or "Unknown Device" when empty
        RemoteIdRole,                // "remoteId": the device's remote identifier
    };
    Q_ENUM(Roles)

    explicit FoundDevicesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<platform::BleDevice>& devices() const { return devices_; }
    // Shows this list; rows that stay at their place are kept, so a longer list only adds rows.
    void setDevices(const QList<platform::BleDevice>& devices);

signals:
    void countChanged();

private:
    QList<platform::BleDevice> devices_;
};

// The name a device is listed and registered under.
QString shownDeviceName(const platform::BleDevice& device);

} // namespace admin
