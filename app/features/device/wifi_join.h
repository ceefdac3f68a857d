#pragma once

#include "provisioning/wifi_join_outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace core {
class DeviceProvisioningService;
}

namespace onboarding {

// Hands the connected device the credentials through the service. When the device reports
// that the network refused them or is not there, the stored credentials are forgotten if
// they are these ones, so that the next onboarding asks for the network again. Never fails.
QCoro::Task<provisioning::WifiJoinOutcome> sendCredentials(core::DeviceProvisioningService& service, QString ssid,
                                                           QString password);

// What the user is told when the device did not join the network.
QString joinFailureMessage(const QString& ssid, const provisioning::WifiJoinOutcome& outcome);

} // namespace onboarding
