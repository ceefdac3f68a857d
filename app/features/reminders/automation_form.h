#pragma once

#include "core/models/automation.h"
#include "core/models/device.h"
#include "core/models/room.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace reminders {

// Rooms that hold a Nimbrel sensor, in their given order.
QList<core::Room> roomsWithSensors(const QList<core::Room>& rooms, const QList<core::Device>& devices);
// An air-conditioner or fan by its type, or by "ac" or "fan" anywhere in its name.
bool isAcOrFan(const core::Device& device);
// The room's air-conditioners and fans; none while no room is chosen.
QList<core::Device> acOrFanDevicesIn(const QList<core::Device>& devices, const std::optional<QString>& roomId);

// An empty text is no threshold; a text that is no finite decimal number raises
// core::FormatFailure.
std::optional<double> parseThreshold(const QString& text);

struct AutomationChoices {
    QString name;
    QString roomId;
    QString deviceId;
    QString triggerType = QStringLiteral("temperature");
    QString condition = QStringLiteral("above");
    QString actionType = QStringLiteral("turn_on");
    QString thresholdText;
};

// The new, active rule; raises core::FormatFailure for a threshold that is no number.
core::Automation buildAutomation(const AutomationChoices& choices, const QDateTime& now);

} // namespace reminders
