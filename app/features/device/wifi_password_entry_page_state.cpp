/*
 * Backs the Wi-Fi password page. QML sets the chosen network and the typed password. connectToWifi
 * checks the password against the network's auth, then replaces this page with the connecting
 * page. The sending itself happens in a CredentialHandOver, whose lambda calls
 * _sendCredentialsAndConnect with copies of the network, password and save flag taken at tap time;
 * the connecting page receives that object as a property. initState must run before a connect
 * attempt, because it fills the service pointer that the attempt dereferences.
 */
#include "features/device/wifi_password_entry_page_state.h"

#include "core/services/device_provisioning_service/device_provisioning_service.h"
#include "di/service_locator.h"
#include "features/device/credential_hand_over.h"
#include "features/device/device_pages.h"
#include "features/device/wifi_join.h"
#include "features/device/wifi_network_view.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QDateTime>
#include <QPointer>

namespace device {

namespace {

core::WiFiCredentials credentialsFor(const QString& ssid, const QString& password)
{
    core::WiFiCredentials credentials;
    credentials.ssid = ssid.trimmed();
    credentials.password = password;
    credentials.nickname = credentials.ssid;
    credentials.savedAt = QDateTime::currentDateTime();
    credentials.is24GHz = true;
    return credentials;
}

} // namespace

WifiPasswordEntryPageState::WifiPasswordEntryPageState(QObject* parent) : ScreenState(parent) {}

void WifiPasswordEntryPageState::initState()
{
    _provisioningService = &core::di().get<core::DeviceProvisioningService>();
}

QVariantMap WifiPasswordEntryPageState::network() const { return networkView(network_); }

void WifiPasswordEntryPageState::setNetwork(const QVariantMap& network)
{
    // A map that networkFromView cannot read leaves a default network, not the previous one, and
    // the change signal fires either way.
    network_ = networkFromView(network).value_or(core::WifiNetwork{});
    emit networkChanged();
}

void WifiPasswordEntryPageState::setPassword(const QString& password)
{
    // Cuts the input before comparing. A 70-character paste stores its first 64 characters, and
    // pasting the same text again emits nothing.
    const QString kept = password.left(kMaxPasswordLength);
    if (kept == password_)
        return;
    password_ = kept;
    emit passwordChanged();
}

void WifiPasswordEntryPageState::_connectToWifi()
{
    // The error is recomputed and signalled on every attempt, so an old message is cleared once
    // the password passes.
    passwordError_ = validateWifiPassword(network_.auth, password_);
    emit passwordErrorChanged();
    // Navigation needs a mounted page, so an unmounted page stops here even when the check passed.
    if (!passwordError_.isEmpty() || !mounted())
        return;
    core::DeviceProvisioningService& service = *_provisioningService;
    // If the service reports no device name, the connecting page shows the word Device.
    const QString deviceName = service.getConnectedDeviceName().value_or(QStringLiteral("Device"));
    // The lambda copies the network, password and save flag, so later edits on this page do not
    // change what the hand-over sends. Only the service is held by reference.
    auto* handOver =
        new CredentialHandOver([&service, network = network_, password = password_, save = saveCredentials_] {
            return _sendCredentialsAndConnect(service, network, password, save);
        });
    material::Route route;
    route.page.component = pages::deviceConnectingPage();
    route.page.properties.insert(QStringLiteral("deviceName"), deviceName);
    route.page.properties.insert(QStringLiteral("ssid"), network_.ssid);
    route.page.properties.insert(QStringLiteral("handOver"), QVariant::fromValue<QObject*>(handOver));
    QCoro::Task<QVariant> shown = navigator().pushReplacement(std::move(route));
}

QCoro::Task<provisioning::WifiJoinOutcome> WifiPasswordEntryPageState::_sendCredentialsAndConnect(
    core::DeviceProvisioningService& service, core::WifiNetwork network, QString password, bool saveCredentials)
{
    // The store save suspends, and the service may be destroyed meanwhile; the QPointer detects
    // that.
    QPointer<core::DeviceProvisioningService> alive(&service);
    // Saves only when asked and when both SSID and password are non-empty, so a network joined
    // with no password is never stored.
    if (saveCredentials && !network.ssid.isEmpty() && !password.isEmpty()) {
        const core::WiFiCredentialsManager store;
        // A store that fails still lets the credentials go to the device.
        QCoro::Task<bool> saving = store.saveCredentials(credentialsFor(network.ssid, password));
        co_await std::move(saving);
        // If the service is gone after the save, the result is a failed outcome instead of a call
        // through a dangling reference.
        if (!alive)
            co_return provisioning::WifiJoinOutcome::failed(QStringLiteral("Device not connected"));
    }
    // The join outcome from sendCredentials is returned unchanged.
    const provisioning::WifiJoinOutcome outcome = co_await onboarding::sendCredentials(service, network.ssid, password);
    co_return outcome;
}

} // namespace device

#include "moc_wifi_password_entry_page_state.cpp"
