/*
 * Connects the QML pairing page to a DevicePairingBloc. initState turns the deviceType property
 * into a bloc for that line, checks permissions and, if they are granted, starts scanning. Every
 * bloc state change emits pairingChanged, which all the read-only pairing properties are tied to.
 * onPairingState also shows error snack bars and schedules the hand-over to the devices screen
 * once Wi-Fi has connected. User actions become bloc events: connectDevice looks up the user id
 * first, scanAgain restarts the scan and tryAgain resets.
 */
#include "features/device_pairing/device_pairing_page_state.h"

#include "core/services/api_service.h"
#include "core/services/device_provisioning_service/device_provisioning_service.h"
#include "di/service_locator.h"
#include "features/device/onboarding_end.h"
#include "features/device_pairing/bluetooth_permissions.h"
#include "features/device_pairing/stage_texts.h"
#include "material/navigation/messenger.h"
#include "material/navigation/snack_bars.h"

#include <QPointer>
#include <QTimer>
#include <QVariantMap>

namespace pairing {

namespace {

material::SnackBar briefSnackBar(const QString& text)
{
    // Error and permission snack bars share one display time of 3000 ms.
    return material::plainSnackBar(text, DevicePairingPageState::kErrorSnackBarMs);
}

} // namespace

DevicePairingPageState::DevicePairingPageState(QObject* parent) : ScreenState(parent) {}

DevicePairingPageState::~DevicePairingPageState()
{
    if (_bloc)
        _bloc->close();
}

void DevicePairingPageState::initState()
{
    auto& service = core::di().get<core::DeviceProvisioningService>();
    // An unknown wire string falls back to orvane, so the bloc always starts with a line.
    const core::DeviceType type = core::deviceTypeFromWireString(deviceType_).value_or(core::DeviceType::orvane);
    _bloc = std::make_unique<DevicePairingBloc>(type, service);
    connect(_bloc.get(), &core::BlocBase::stateChanged, this, &DevicePairingPageState::onPairingState);
    // Emitted after the bloc exists, so lineTitle readers refresh from the value the opener set.
    emit deviceTypeChanged();
    _checkPermissions();
}

// Assumes initState has created the bloc; the destructor closes it again if it exists.
void DevicePairingPageState::dispose() { _bloc->close(); }

QCoro::Task<> DevicePairingPageState::_checkPermissions()
{
    QPointer<DevicePairingPageState> self(this);
    bool granted = false;
    try {
        granted = co_await bluetoothPermissionsGranted();
    } catch (const std::exception&) {
        granted = false;
    }
    if (!self)
        co_return;
    // Only object lifetime gates this flag, so permissionsChecked turns true even on an unmounted
    // page. The scan and the snack bar below need a mounted page.
    permissionsChecked_ = true;
    emit permissionsCheckedChanged();
    if (!mounted())
        co_return;
    if (granted)
        startScanning();
    else
        messenger().showSnackBar(
            briefSnackBar(QStringLiteral("Please grant all required permissions to scan for devices")));
}

void DevicePairingPageState::startScanning()
{
    const std::optional<core::DeviceType> type = _bloc->state().deviceType;
    // A state without a device type starts nothing.
    if (!type)
        return;
    StartScanning event;
    event.deviceType = *type;
    _bloc->add(event);
}

void DevicePairingPageState::scanAgain() { startScanning(); }

// The reset disconnects and returns the bloc to its initial state. It does not restart the scan.
void DevicePairingPageState::tryAgain() { _bloc->add(ResetPairing{}); }

void DevicePairingPageState::goToDevices()
{
    // handedOver_ lets the hand-over happen once, whether from the success timer or a tap.
    if (!mounted() || handedOver_)
        return;
    handedOver_ = true;
    onboarding::openDevicesScreenAlone(navigator(), messenger());
}

QCoro::Task<> DevicePairingPageState::_connectToDevice(int index)
{
    const QList<platform::BleDevice> devices = _bloc->state().devices;
    // The index refers to the current device list. An index outside it, for example after the list
    // shrank, is ignored.
    if (index < 0 || index >= devices.size())
        co_return;
    // The device is copied before the await, so a list update while the user id loads cannot
    // change the choice.
    const platform::BleDevice device = devices.at(index);
    QPointer<DevicePairingPageState> self(this);
    std::optional<QString> userId;
    try {
        userId = co_await providers().read<core::ApiService>().getUserId();
    } catch (const std::exception&) {
        userId.reset();
    }
    if (!self || !mounted())
        co_return;
    ConnectToDevice event;
    event.device = device;
    // If the lookup fails or yields no id, the fallback user default_user is sent.
    event.userId = userId.value_or(QStringLiteral("default_user"));
    _bloc->add(event);
}

void DevicePairingPageState::onPairingState()
{
    const DevicePairingState& state = _bloc->state();
    // pairingChanged fires even when the page is unmounted, so bindings stay current. The side
    // effects below need a mounted page.
    emit pairingChanged();
    if (!mounted())
        return;
    // Every change that is not an error clears the error, so each failure is shown with the state
    // that carries it.
    if (state.error)
        messenger().showSnackBar(briefSnackBar(state.error->message));
    const bool success = state.currentStep == 3 && state.connectionStage == core::ConnectionStage::wifiConnected;
    // successShown_ holds the previous state's result, so the 3 s timer starts only on the
    // transition into success, not again on repeats.
    if (success && !successShown_) {
        // The timer uses this object as context, so it is dropped if the page state is destroyed
        // first.
        QTimer::singleShot(kSuccessHandOverMs, this, [this] { goToDevices(); });
    }
    successShown_ = success;
}

QString DevicePairingPageState::lineTitle() const
{
    const std::optional<core::DeviceType> type = core::deviceTypeFromWireString(deviceType_);
    return core::deviceTypeDisplayName(type.value_or(core::DeviceType::orvane));
}

bool DevicePairingPageState::isScanning() const { return _bloc && _bloc->state().isScanning; }

QVariantList DevicePairingPageState::devices() const
{
    QVariantList list;
    if (!_bloc)
        return list;
    for (const platform::BleDevice& device : _bloc->state().devices) {
        // Devices without a name are listed as Unknown Device.
        const QString name = device.platformName.isEmpty() ? QStringLiteral("Unknown Device") : device.platformName;
        list.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("remoteId"), device.remoteId}});
    }
    return list;
}

int DevicePairingPageState::currentStep() const { return _bloc ? _bloc->state().currentStep : 0; }

int DevicePairingPageState::connectionStage() const
{
    // Before initState there is no bloc, so the getters report the scanning stage, step 0 and
    // empty values.
    return int(_bloc ? _bloc->state().connectionStage : core::ConnectionStage::scanning);
}

QString DevicePairingPageState::stageText() const
{
    return pairing::stageText(_bloc ? _bloc->state().connectionStage : core::ConnectionStage::scanning);
}

QString DevicePairingPageState::scanLineTitle() const
{
    if (!_bloc || !_bloc->state().deviceType)
        return {};
    return core::deviceTypeDisplayName(*_bloc->state().deviceType);
}

QString DevicePairingPageState::failureMessage() const
{
    if (_bloc && _bloc->state().error)
        return _bloc->state().error->message;
    // Without an error, the failure screen shows a generic Wi-Fi message.
    return QStringLiteral("Failed to connect to WiFi network");
}

} // namespace pairing

#include "moc_device_pairing_page_state.cpp"
