/*
 * Finds the gangs of a room's Orvane devices that drive lights, judged by their name or their
 * "connected_to" text. It then tells whether any of those lights is on or belongs to an offline
 * device, and turns a room-lights reply into a message. A light is kept as its device's address
 * plus its gang index, so the gang is read from the device each time it is needed.
 */
#include "features/dashboard/light_gangs.h"

#include "core/utils/json_reader.h"

#include <algorithm>

namespace dashboard {

namespace {

// A gang's value as lower-case text; a missing key reads as the empty text.
QString lowerText(const Json& gang, std::string_view key)
{
    // A gang that is not an object reads as empty text for every key, so it is never a light and
    // never on.
    if (!gang.is_object())
        return {};
    const Json* value = core::json::valueOf(gang, key);
    return value ? core::json::textForm(*value).toLower() : QString();
}

bool namesALight(const QString& text)
{
    // A substring match: "Desk Lamp", lowered to "desk lamp", counts as a light.
    return text.contains(QLatin1String("light")) || text.contains(QLatin1String("lamp"));
}

qsizetype listLength(const Json& reply, std::string_view key)
{
    const Json* value = core::json::valueOf(reply, key);
    if (!value)
        return 0;
    // A present value that is not an array is a type failure, not a count; only a missing key
    // counts as 0.
    if (!value->is_array())
        core::json::failType(*value, "List<dynamic>", key);
    return qsizetype(value->size());
}

} // namespace

bool isLightGang(const Json& gang)
{
    // Unlike the name, "connected_to" must be exactly "light" or "lamp".
    const QString connectedTo = lowerText(gang, "connected_to");
    return namesALight(lowerText(gang, "name")) || connectedTo == QLatin1String("light") ||
           connectedTo == QLatin1String("lamp");
}

QList<LightGang> lightGangs(const DeviceRefs& orvaneDevices)
{
    QList<LightGang> found;
    for (const core::Device* device : orvaneDevices) {
        // A device without a gang list contributes no lights.
        if (!device->gangs)
            continue;
        for (int i = 0; i < device->gangs->size(); ++i) {
            if (isLightGang(device->gangs->at(i)))
                found.append(LightGang{device, i});
        }
    }
    return found;
}

bool areLightsOn(const QList<LightGang>& gangs)
{
    return std::any_of(gangs.begin(), gangs.end(),
                       [](const LightGang& light) { return lowerText(light.gang(), "state") == QLatin1String("on"); });
}

bool areLightDevicesOffline(const QList<LightGang>& gangs)
{
    return std::any_of(gangs.begin(), gangs.end(), [](const LightGang& light) { return !light.device->isConnected; });
}

LightsReport lightsReport(const Json& reply, const QString& action)
{
    const Json* controlled = core::json::valueOf(reply, "lights_controlled");
    // The count is shown as the reply gives it, and as "0" when the key is missing.
    const QString count = controlled ? core::json::textForm(*controlled) : QStringLiteral("0");
    // Only the number 1 gives the singular, so a text "1" still reads "lights".
    const bool one = controlled && controlled->is_number() && *controlled == 1;
    const qsizetype errors = listLength(reply, "errors");
    const qsizetype offline = listLength(reply, "offline_devices");

    const QString turned =
        QStringLiteral("Turned %1 %2 %3").arg(action, count, one ? QStringLiteral("light") : QStringLiteral("lights"));
    // Offline devices take precedence over errors; a reply with 5 lights, 2 offline devices and 3
    // errors gives "Turned on 5 lights. 2 device(s) offline." and is marked partial.
    if (offline > 0)
        return {turned + QStringLiteral(". %1 device(s) offline.").arg(offline), true};
    if (errors > 0)
        return {turned + QStringLiteral(". %1 error(s).").arg(errors), true};
    return {turned, false};
}

} // namespace dashboard
