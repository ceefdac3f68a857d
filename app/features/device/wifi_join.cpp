/*
 * Sends Wi-Fi credentials to the connected device through the provisioning service, turning a
 * thrown error into a failed outcome. When the device reports them rejected, the stored
 * credentials are deleted if they are the ones sent. It also words the message shown when the
 * device did not join.
 */
#include "features/device/wifi_join.h"

#include "core/services/device_provisioning_service/device_provisioning_service.h"
#include "core/services/wifi_credentials_manager.h"

namespace onboarding {

namespace {

// The credentials that the network refused are no use to the next onboarding.
QCoro::Task<> forgetIfStored(QString ssid, QString password)
{
    const core::WiFiCredentialsManager store;
    const std::optional<core::WiFiCredentials> stored = co_await store.getCredentials();
    // The SSIDs are compared with surrounding spaces trimmed, the passwords exactly. With nothing
    // stored, or another network or password stored, the stored credentials are kept.
    if (!stored || stored->ssid.trimmed() != ssid.trimmed() || stored->password != password)
        co_return;
    co_await store.deleteCredentials();
}

} // namespace

QCoro::Task<provisioning::WifiJoinOutcome> sendCredentials(core::DeviceProvisioningService& service, QString ssid,
                                                           QString password)
{
    provisioning::WifiJoinOutcome outcome;
    try {
        outcome = co_await service.joinNetwork(ssid, password);
    } catch (const std::exception& error) {
        // The error's text becomes the reason, so the caller gets an outcome rather than an
        // exception.
        outcome = provisioning::WifiJoinOutcome::failed(QString::fromUtf8(error.what()));
    }
    if (outcome.credentialsRejected())
        co_await forgetIfStored(ssid, password);
    co_return outcome;
}

QString joinFailureMessage(const QString& ssid, const provisioning::WifiJoinOutcome& outcome)
{
    QString reason = outcome.reason;
    // Takes out every "Exception: ": "Exception: timeout" becomes "timeout".
    reason.remove(QStringLiteral("Exception: "));
    // A reason left empty, at first or after the removal, is replaced by the standard
    // connection-failed text.
    if (reason.isEmpty())
        reason = provisioning::failure_text::kConnectionFailed;
    // Without an SSID the message names no network.
    if (ssid.isEmpty())
        return QStringLiteral("The device could not join the network: %1").arg(reason);
    return QStringLiteral("The device could not join the network \"%1\": %2").arg(ssid, reason);
}

} // namespace onboarding
