/*
 * Answers granted after a zero-length sleep, so callers resume from the event loop.
 */
#include "features/device_pairing/bluetooth_permissions.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace pairing {

QCoro::Task<bool> bluetoothPermissionsGranted()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return true;
}

} // namespace pairing
