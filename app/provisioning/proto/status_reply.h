#pragma once

#include "provisioning/console.h"
#include "provisioning/wifi_connection_status.h"

#include <QByteArray>

namespace provisioning {

// Reads the device's reply to a get-status request. Three byte-level forms are recognised
// first (the transport's FF FF for a device that dropped the link, the connected form, the
// short form); anything else goes to the generated decoder. Never raises: a reply that cannot
// be read becomes a status with an error text.
WifiConnectionStatus readWifiStatusReply(const QByteArray& reply, const LineSink& print);

} // namespace provisioning
