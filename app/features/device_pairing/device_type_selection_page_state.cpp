/*
 * Backs the device type picker. cards gives QML the three lines, each with its wire string, title,
 * subtitle, icon and accent. A tap pops the picker with the chosen wire string. chosenDeviceType
 * turns that pop result back into a type for the page that opened the picker.
 */
#include "features/device_pairing/device_type_selection_page_state.h"

#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QVariantMap>

namespace pairing {

namespace {

QVariantMap card(core::DeviceType type, const QString& subtitle, const QString& icon, const QString& accent)
{
    return {{QStringLiteral("type"), core::deviceTypeWireString(type)},
            {QStringLiteral("title"), core::deviceTypeDisplayName(type)},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("accent"), accent}};
}

} // namespace

DeviceTypeSelectionPageState::DeviceTypeSelectionPageState(QObject* parent) : ScreenState(parent) {}

// A fresh list is built on each call, with orvane first, quilvo second and nimbrel third.
QVariantList DeviceTypeSelectionPageState::cards()
{
    // Not the lines' declaration order.
    return {card(core::DeviceType::orvane, QStringLiteral("Smart switches and outlets"), QStringLiteral("toggle_on"),
                 QStringLiteral("primary")),
            card(core::DeviceType::quilvo, QStringLiteral("Air purifier devices"), QStringLiteral("air"),
                 QStringLiteral("secondary")),
            card(core::DeviceType::nimbrel, QStringLiteral("Sensor devices"), QStringLiteral("sensors"),
                 QStringLiteral("tertiary"))};
}

void DeviceTypeSelectionPageState::_handleDeviceTypeSelection(const QString& type)
{
    // Strings that are not a known wire string are ignored, so a tap pops only a valid type.
    if (!mounted() || !core::deviceTypeFromWireString(type))
        return;
    navigator().pop(type);
}

std::optional<core::DeviceType> chosenDeviceType(const QVariant& result)
{
    // A result that is not a known wire string gives no type.
    return core::deviceTypeFromWireString(result.toString());
}

} // namespace pairing

#include "moc_device_type_selection_page_state.cpp"
