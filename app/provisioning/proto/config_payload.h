#pragma once

#include "provisioning/proto/session.pb.h"
#include "provisioning/proto/wifi_config.pb.h"

#include <QByteArray>
#include <QString>

namespace provisioning {

// The session request: a SessionData whose sec0 carries an empty session command.
QByteArray sessionRequest();

// The Wi-Fi configuration requests. The set-config request carries the passphrase: it must
// never be printed or logged.
QByteArray getStatusRequest();
QByteArray setConfigRequest(const QString& ssid, const QString& passphrase);
QByteArray applyConfigRequest();

// Decodes a reply on the configuration endpoint; raises core::FormatFailure when it does not
// decode. An empty reply is an empty payload.
prov::wifi::WifiConfigPayload decodeWifiConfigPayload(const QByteArray& reply);

// The protocol's name of an enumeration value, or its number when the schema lacks it.
QString enumName(prov::Status value);
QString enumName(prov::wifi::WifiStationState value);
QString enumName(prov::wifi::WifiConnectFailedReason value);
QString enumName(prov::wifi::WifiAuthMode value);

} // namespace provisioning
