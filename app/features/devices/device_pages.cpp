/*
 * Builds the navigation pages that the devices tab opens for one device, handing the device over
 * as the page's device property. It also reads a device back out of a QVariant.
 */
#include "features/devices/device_pages.h"

#include "features/devices/device_variant.h"

#include <QUrl>

namespace devices {

namespace {

material::Page pageWithDevice(const char* url, const core::Device& device)
{
    return {QUrl(QString::fromLatin1(url)), {{QStringLiteral("device"), QVariant::fromValue(device)}}};
}

} // namespace

material::Page consumptionPageFor(const core::Device& device)
{
    return pageWithDevice("qrc:/Draviks/Devices/OrvaneConsumptionPage.qml", device);
}

material::Page editPageFor(const core::Device& device, DevicesScreenState* devicesScreen)
{
    material::Page page = pageWithDevice("qrc:/Draviks/Devices/DeviceEditPage.qml", device);
    // The devices screen goes in as a plain QObject pointer under "devicesScreen", matching the
    // edit page state's property of that name.
    page.properties.insert(QStringLiteral("devicesScreen"), QVariant::fromValue(static_cast<QObject*>(devicesScreen)));
    return page;
}

core::Device deviceOf(const QVariant& value)
{
    // A value that does not convert to a device gives a default-constructed device instead of
    // failing.
    return value.canConvert<core::Device>() ? value.value<core::Device>() : core::Device{};
}

} // namespace devices
