/*
 * Handles scan requests for the networks the device sees. A scan first publishes a loading state
 * with the error cleared, then asks the service for the list. It then publishes the list strongest
 * first, or on failure keeps the old list and sets the error text.
 */
#include "features/device/wifi_network_selection_bloc.h"

#include "core/services/device_provisioning_service/device_provisioning_service.h"
#include "platform/failure_text.h"

#include <QPointer>

#include <algorithm>

namespace device {

WifiNetworkSelectionBloc::WifiNetworkSelectionBloc(core::DeviceProvisioningService& service, QObject* parent)
    : Bloc(WifiNetworkSelectionState{}, parent), service_(service)
{
    on<ScanWifiNetworks>([this](const ScanWifiNetworks& event) { return onScanWifiNetworks(event); });
}

QCoro::Task<> WifiNetworkSelectionBloc::onScanWifiNetworks(const ScanWifiNetworks&)
{
    // A scan asked for while one runs is dropped.
    if (state().isLoading)
        co_return;
    QPointer<WifiNetworkSelectionBloc> self(this);
    WifiNetworkSelectionState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    // Published before the wait, so a scan asked for meanwhile finds isLoading true.
    emitState(std::move(loading));
    try {
        QList<core::WifiNetwork> networks = co_await service_.scanWifiNetworks();
        // A bloc destroyed during the scan publishes nothing.
        if (!self)
            co_return;
        // Higher rssi first; the stable sort keeps the device's order for equal values, so [-70,
        // -40a, -40b] becomes [-40a, -40b, -70].
        std::stable_sort(networks.begin(), networks.end(),
                         [](const core::WifiNetwork& a, const core::WifiNetwork& b) { return a.rssi > b.rssi; });
        // A fresh state, so isLoading is false and there is no error.
        WifiNetworkSelectionState listed;
        listed.networks = std::move(networks);
        emitState(std::move(listed));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        // A copy of the loading state, so the last list stays on screen.
        WifiNetworkSelectionState failed = state();
        failed.isLoading = false;
        failed.error = platform::failureText(error);
        emitState(std::move(failed));
    }
}

} // namespace device

#include "moc_wifi_network_selection_bloc.cpp"
