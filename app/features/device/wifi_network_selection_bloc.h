#pragma once

#include "core/bloc/bloc.h"
#include "core/models/wifi_network.h"

#include <QList>
#include <QString>

#include <optional>

namespace core {
class DeviceProvisioningService;
}

namespace device {

struct WifiNetworkSelectionState {
    QList<core::WifiNetwork> networks; // strongest first
    bool isLoading = false;
    std::optional<QString> error;

    friend bool operator==(const WifiNetworkSelectionState&, const WifiNetworkSelectionState&) = default;
};

struct WifiNetworkSelectionEvent {};
struct ScanWifiNetworks : WifiNetworkSelectionEvent {
    friend bool operator==(const ScanWifiNetworks&, const ScanWifiNetworks&) = default;
};

// The Wi-Fi networks that the connected device sees. A scan asked for while one runs is
// dropped: the device serves one exchange at a time, and the running scan's list follows.
class WifiNetworkSelectionBloc : public core::Bloc<WifiNetworkSelectionEvent, WifiNetworkSelectionState> {
    Q_OBJECT
public:
    explicit WifiNetworkSelectionBloc(core::DeviceProvisioningService& service, QObject* parent = nullptr);

private:
    QCoro::Task<> onScanWifiNetworks(const ScanWifiNetworks& event);

    core::DeviceProvisioningService& service_;
};

} // namespace device
