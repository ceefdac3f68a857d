/*
 * Drives the add-device flow. startPairing pushes the type picker and reads its pop result as a
 * device type. It then pushes the pairing page for that type and stays busy until that page
 * returns. After each await it checks that the object still exists and is mounted, so a page
 * closed mid-flow ends the coroutine.
 */
#include "features/device_pairing/add_device_page_state.h"

#include "core/models/device_type.h"
#include "features/device_pairing/device_type_selection_page_state.h"
#include "features/device_pairing/pairing_pages.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QPointer>

namespace pairing {

namespace {

// The pairing page receives the line as its wire string under deviceType.
material::Page pairingPageFor(core::DeviceType type)
{
    material::Page page;
    page.component = pages::devicePairingPage();
    page.properties.insert(QStringLiteral("deviceType"), core::deviceTypeWireString(type));
    return page;
}

material::Page typePicker()
{
    material::Page page;
    page.component = pages::deviceTypeSelectionPage();
    return page;
}

} // namespace

AddDevicePageState::AddDevicePageState(QObject* parent) : ScreenState(parent) {}

void AddDevicePageState::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    emit busyChanged();
}

QCoro::Task<> AddDevicePageState::_startPairing()
{
    if (!mounted())
        co_return;
    QPointer<AddDevicePageState> self(this);
    const QVariant chosen = co_await navigator().push(typePicker());
    if (!self || !mounted())
        co_return;
    const std::optional<core::DeviceType> type = chosenDeviceType(chosen);
    // A back press, or any result that is not a known wire string, ends the flow before busy is
    // set.
    if (!type)
        co_return;
    setBusy(true);
    co_await navigator().push(pairingPageFor(*type));
    if (!self || !mounted())
        co_return;
    setBusy(false);
}

} // namespace pairing

#include "moc_add_device_page_state.cpp"
