/*
 * Holds the reminder form's rules: the delay choices and their labels, which devices may be
 * listed, the icons and names of devices and gangs, the default action name, and how the chosen
 * values become a core::Reminder. Gang details come from JSON objects in the device's gangs list.
 * A missing, non-string or empty field falls back to a default.
 */
#include "features/reminders/reminder_form.h"

#include <algorithm>

namespace reminders {

namespace {

using Json = core::Device::Json;

// Null for a device without gangs, for an index out of range, or for an entry that is not a JSON
// object.
const Json* gangEntry(const core::Device& device, qint64 index)
{
    if (!device.gangs || index < 0 || index >= device.gangs->size())
        return nullptr;
    const Json& entry = device.gangs->at(index);
    return entry.is_object() ? &entry : nullptr;
}

std::optional<QString> gangValue(const core::Device& device, qint64 index, const char* key)
{
    const Json* entry = gangEntry(device, index);
    if (!entry)
        return std::nullopt;
    const auto found = entry->find(key);
    // An empty string counts as missing, so callers fall back to their defaults.
    if (found == entry->end() || !found->is_string() || found->get<std::string>().empty())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool hasGangs(const core::Device& device) { return device.gangs && !device.gangs->isEmpty(); }

} // namespace

QList<std::chrono::minutes> delayChoices()
{
    using namespace std::chrono_literals;
    return {5min, 10min, 15min, 30min, 60min, 120min, 180min};
}

QString formatDuration(std::chrono::minutes duration)
{
    const qint64 minutes = duration.count();
    // E.g. 90 gives "1h 30m", 45 gives "45m" and 60 gives "1h 0m".
    const qint64 hours = minutes / 60;
    if (hours < 1)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes - 60 * hours);
}

QList<core::Device> devicesInRoom(const QList<core::Device>& devices, const std::optional<QString>& roomId)
{
    QList<core::Device> listed;
    std::copy_if(devices.cbegin(), devices.cend(), std::back_inserter(listed), [&](const core::Device& device) {
        // Lists only connected devices other than "nimbrel" sensors; without a room id, the
        // devices of every room pass.
        return device.isConnected && device.type != QLatin1String("nimbrel") &&
               (!roomId || (device.roomId && *device.roomId == *roomId));
    });
    return listed;
}

QString deviceIcon(const QString& type)
{
    if (type == QLatin1String("orvane"))
        return QStringLiteral("electrical_services");
    if (type == QLatin1String("quilvo"))
        return QStringLiteral("smart_toy");
    if (type == QLatin1String("sensor"))
        return QStringLiteral("sensors");
    if (type == QLatin1String("ac"))
        return QStringLiteral("ac_unit");
    if (type == QLatin1String("fan"))
        return QStringLiteral("air");
    return QStringLiteral("devices_other");
}

// Only "orvane" devices with a non-empty gangs list.
bool offersGangChoice(const core::Device& device) { return device.type == QLatin1String("orvane") && hasGangs(device); }

QString gangName(const core::Device& device, qint64 index)
{
    // Index 1 without a name becomes "Gang 2".
    return gangValue(device, index, "name").value_or(QStringLiteral("Gang %1").arg(index + 1));
}

QString gangConnection(const core::Device& device, qint64 index)
{
    return gangValue(device, index, "connected_to").value_or(QStringLiteral("Unknown")).toUpper();
}

QString gangIcon(const core::Device& device, qint64 index)
{
    // Compared in lower case, so "AC", "ac" and "aircon" give the same icon.
    const QString load = gangValue(device, index, "connected_to").value_or(QString()).toLower();
    if (load == QLatin1String("light"))
        return QStringLiteral("lightbulb");
    if (load == QLatin1String("fan"))
        return QStringLiteral("air");
    if (load == QLatin1String("socket"))
        return QStringLiteral("power");
    if (load == QLatin1String("aircon") || load == QLatin1String("ac"))
        return QStringLiteral("ac_unit");
    if (load == QLatin1String("tv"))
        return QStringLiteral("tv");
    return QStringLiteral("electrical_services");
}

QString gangDisplayText(const core::Device& device, const QList<qint64>& gangs)
{
    if (gangs.isEmpty() || !device.gangs)
        return {};
    // Several gangs show as a count, e.g. "3 gangs"; one gang shows its name.
    if (gangs.size() > 1)
        return QStringLiteral("%1 gangs").arg(gangs.size());
    return gangName(device, gangs.first());
}

QString defaultActionName(const core::Device* device, const QList<qint64>& gangs, const QString& action)
{
    if (!device)
        return QStringLiteral("e.g., Turn off charger");
    const QString verb = action == QLatin1String("on") ? QStringLiteral("Turn on") : QStringLiteral("Turn off");
    // Gangs name the target only when the device has a gangs list; otherwise the device name is
    // used.
    const QString target = !gangs.isEmpty() && device->gangs ? gangDisplayText(*device, gangs) : device->name;
    return verb + QLatin1Char(' ') + target;
}

QDateTime scheduledTimeFor(const QDateTime& now, QTime chosen)
{
    const QDateTime localNow = now.toLocalTime();
    // The chosen hour and minute are placed on today's local date, with seconds at zero.
    QDateTime scheduled(localNow.date(), QTime(chosen.hour(), chosen.minute()), Qt::LocalTime);
    // A time already past moves 24 hours on, e.g. at 18:30 a choice of 07:00 gives 07:00 the next
    // day. At 07:00:30 a choice of 07:00 moves as well, since its seconds are zero.
    if (scheduled < localNow)
        scheduled = scheduled.addSecs(24 * 60 * 60);
    return scheduled.toUTC();
}

core::Reminder buildReminder(const ReminderChoices& choices, const QDateTime& now)
{
    const bool multi = choices.type == core::ReminderType::multiAction;
    core::Reminder reminder;
    reminder.id = QString();
    reminder.deviceId = choices.deviceId;
    // No gangs leaves gangIndex unset instead of storing an empty list.
    if (!choices.gangs.isEmpty())
        reminder.gangIndex = choices.gangs;
    // An on-then-off reminder always starts with "on", whatever was chosen.
    reminder.action = multi ? QStringLiteral("on") : choices.action;
    reminder.scheduledTime = scheduledTimeFor(now, choices.time);
    reminder.name = choices.name.trimmed();
    reminder.status = QStringLiteral("scheduled");
    reminder.createdAt = now.toUTC();
    reminder.isMultiAction = multi;
    // Only multi-action reminders carry a delay.
    if (multi)
        reminder.delayDuration = choices.delay;
    return reminder;
}

} // namespace reminders
