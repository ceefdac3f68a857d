#pragma once

#include "platform/ble_central.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

namespace core {

// The application-wide holder of a device-list channel and a message channel. The root
// provides it and disposes it; onboarding itself goes through DeviceProvisioningService.
class BluetoothService : public QObject {
    Q_OBJECT
public:
    static BluetoothService& instance();

    bool isScanning() const { return isScanning_; }
    bool isDisposed() const { return disposed_; }

    // There is no scan of its own to cancel: only the subscription slot is emptied.
    void stopScan();
    // stopScan(), then closes the device-list channel and the message channel, in that order.
    void dispose();

signals:
    void devicesChanged(const QList<platform::BleDevice>& devices);
    void messageReceived(const QString& message);
    void devicesClosed();
    void messagesClosed();

private:
    BluetoothService() = default;

    QMetaObject::Connection scanSubscription_;
    bool isScanning_ = false;
    bool disposed_ = false;
};

} // namespace core
