/*
 * Holds the rules behind the automation form: which rooms and devices it offers, how the threshold
 * text is read, and how the chosen values become a core::Automation.
 */
#include "features/reminders/automation_form.h"

#include "failure/failure.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace reminders {

QList<core::Room> roomsWithSensors(const QList<core::Room>& rooms, const QList<core::Device>& devices)
{
    QList<core::Room> listed;
    std::copy_if(rooms.cbegin(), rooms.cend(), std::back_inserter(listed), [&](const core::Room& room) {
        return std::any_of(devices.cbegin(), devices.cend(), [&](const core::Device& device) {
            // A room counts only when a "nimbrel" device is assigned to it.
            return device.type == QLatin1String("nimbrel") && device.roomId && *device.roomId == room.id;
        });
    });
    return listed;
}

bool isAcOrFan(const core::Device& device)
{
    const QString name = device.name.toLower();
    // Either the type or the name is enough, e.g. a device of type "light" named "Ceiling Fan";
    // the name is compared in lower case.
    return device.type == QLatin1String("ac") || device.type == QLatin1String("fan") ||
           name.contains(QLatin1String("ac")) || name.contains(QLatin1String("fan"));
}

QList<core::Device> acOrFanDevicesIn(const QList<core::Device>& devices, const std::optional<QString>& roomId)
{
    if (!roomId)
        return {};
    QList<core::Device> listed;
    std::copy_if(devices.cbegin(), devices.cend(), std::back_inserter(listed), [&](const core::Device& device) {
        return device.roomId && *device.roomId == *roomId && isAcOrFan(device);
    });
    return listed;
}

std::optional<double> parseThreshold(const QString& text)
{
    // Only the empty text means no threshold: "  " is trimmed to nothing and then throws.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale reads '.' as the decimal point, whatever the user's locale is.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Infinite or NaN results are refused, as well as unreadable text.
    if (!ok || !std::isfinite(value))
        throw core::FormatFailure(QStringLiteral("Invalid number: %1").arg(text).toStdString());
    return value;
}

core::Automation buildAutomation(const AutomationChoices& choices, const QDateTime& now)
{
    // No time condition, no parameters, never triggered: the record's defaults.
    core::Automation automation;
    automation.name = choices.name.trimmed();
    automation.roomId = choices.roomId;
    automation.deviceId = choices.deviceId;
    automation.triggerType = choices.triggerType;
    automation.condition = choices.condition;
    automation.actionType = choices.actionType;
    // May throw, so a bad threshold yields no automation.
    automation.threshold = parseThreshold(choices.thresholdText);
    automation.status = QStringLiteral("active");
    automation.createdAt = now;
    return automation;
}

} // namespace reminders
