#pragma once

#include <QCoro/QCoroTask>

namespace pairing {

// Whether the app may scan for and connect to Bluetooth LE devices. The desktop has no
// run-time permission service: access is the system's business, so this answers granted,
// after the current event has been handled, as a query would.
QCoro::Task<bool> bluetoothPermissionsGranted();

} // namespace pairing
