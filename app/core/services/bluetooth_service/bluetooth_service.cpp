#include "core/services/bluetooth_service/bluetooth_service.h"

namespace core {

BluetoothService& BluetoothService::instance()
{
    // Never destroyed: the root's disposal closes its channels, not the object.
    static BluetoothService* service = new BluetoothService();
    return *service;
}

void BluetoothService::stopScan()
{
    if (scanSubscription_)
        QObject::disconnect(scanSubscription_);
    scanSubscription_ = {};
}

void BluetoothService::dispose()
{
    stopScan();
    if (disposed_)
        return;
    disposed_ = true;
    emit devicesClosed();
    emit messagesClosed();
}

} // namespace core

#include "moc_bluetooth_service.cpp"
