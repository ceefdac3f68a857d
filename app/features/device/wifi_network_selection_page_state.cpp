/*
 * Backs the Wi-Fi network list page. initState makes a selection bloc on the provisioning service
 * from the service locator, follows its state and starts a scan. Each state change announces a new
 * list and shows any error in a snack bar. A tap pushes the password page with the chosen
 * network's view. Everything but the destructor, networks() and isLoading() expects initState to
 * have run first.
 */
#include "features/device/wifi_network_selection_page_state.h"

#include "core/services/device_provisioning_service/device_provisioning_service.h"
#include "di/service_locator.h"
#include "features/device/device_pages.h"
#include "features/device/wifi_network_view.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

#include <QTimer>

namespace device {

WifiNetworkSelectionPageState::WifiNetworkSelectionPageState(QObject* parent) : ScreenState(parent) {}

WifiNetworkSelectionPageState::~WifiNetworkSelectionPageState()
{
    // _bloc is null if initState never ran.
    if (_bloc)
        _bloc->close();
}

void WifiNetworkSelectionPageState::initState()
{
    _bloc = std::make_unique<WifiNetworkSelectionBloc>(core::di().get<core::DeviceProvisioningService>());
    connect(_bloc.get(), &core::BlocBase::stateChanged, this, &WifiNetworkSelectionPageState::onListState);
    scan();
}

void WifiNetworkSelectionPageState::dispose() { _bloc->close(); }

QVariantList WifiNetworkSelectionPageState::networks() const
{
    QVariantList list;
    // Empty until initState has made the bloc.
    if (!_bloc)
        return list;
    // Built anew on each read, in the bloc's strongest-first order.
    for (const core::WifiNetwork& network : _bloc->state().networks)
        list.append(networkView(network));
    return list;
}

// The bloc drops this while a scan is running.
void WifiNetworkSelectionPageState::scan() { _bloc->add(ScanWifiNetworks{}); }

void WifiNetworkSelectionPageState::refresh()
{
    scan();
    setRefreshing(true);
    // The indicator stays for kRefreshIndicatorMs, 3000 ms, whenever the scan ends. The timer is
    // tied to this object, so it does not fire after the page state is gone.
    QTimer::singleShot(kRefreshIndicatorMs, this, [this] { setRefreshing(false); });
}

void WifiNetworkSelectionPageState::setRefreshing(bool refreshing)
{
    // Only a real change is announced.
    if (refreshing == refreshing_)
        return;
    refreshing_ = refreshing;
    emit refreshingChanged();
}

void WifiNetworkSelectionPageState::openNetwork(int index)
{
    const QList<core::WifiNetwork>& networks = _bloc->state().networks;
    // The index is into the bloc's list, the same order as networks(). An index out of range, or
    // an unmounted page, does nothing.
    if (!mounted() || index < 0 || index >= networks.size())
        return;
    material::Page page;
    page.component = pages::wifiPasswordEntryPage();
    // The whole view goes along, so the password page can read the network back with
    // networkFromView.
    page.properties.insert(QStringLiteral("network"), networkView(networks.at(index)));
    QCoro::Task<QVariant> shown = navigator().push(std::move(page));
}

void WifiNetworkSelectionPageState::onListState()
{
    emit listChanged();
    const std::optional<QString>& error = _bloc->state().error;
    // Shown on each state that carries an error; the next scan's loading state clears it.
    if (!error || !mounted())
        return;
    messenger().showSnackBar(material::errorSnackBar(*error));
}

} // namespace device

#include "moc_wifi_network_selection_page_state.cpp"
