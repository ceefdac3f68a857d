#pragma once

#include "core/models/device.h"
#include "core/models/reminder.h"
#include "core/models/reminder_type.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <chrono>
#include <optional>

namespace reminders {

// The off-delays that the delay dialog offers, shortest first.
QList<std::chrono::minutes> delayChoices();
// "30m" below an hour, else "1h 30m".
QString formatDuration(std::chrono::minutes duration);

// Connected devices that are not sensors, in the room when one is chosen.
QList<core::Device> devicesInRoom(const QList<core::Device>& devices, const std::optional<QString>& roomId);
// A symbol for the device's line or kind.
QString deviceIcon(const QString& type);
// Whether tapping the device offers the choice of its gangs.
bool offersGangChoice(const core::Device& device);

// The gang's "name", or "Gang <i + 1>" when it has none.
QString gangName(const core::Device& device, qint64 index);
// What the gang's "connected_to" says, upper case ("UNKNOWN" when it says nothing).
QString gangConnection(const core::Device& device, qint64 index);
QString gangIcon(const core::Device& device, qint64 index);
// The chip of the selected device: "" for no gangs, "<n> gangs" for several, else the gang's name.
QString gangDisplayText(const core::Device& device, const QList<qint64>& gangs);
// The name field's hint.
QString defaultActionName(const core::Device* device, const QList<qint64>& gangs, const QString& action);

// The next start of the chosen minute from now (today, or tomorrow when it has passed), in UTC.
QDateTime scheduledTimeFor(const QDateTime& now, QTime chosen);

struct ReminderChoices {
    core::ReminderType type = core::ReminderType::single;
    QString deviceId;
    QList<qint64> gangs;
    QString action = QStringLiteral("on");
    QTime time;
    QString name;
    std::chrono::minutes delay{10};
};

// The new reminder as the page hands it to the REST client.
core::Reminder buildReminder(const ReminderChoices& choices, const QDateTime& now);

} // namespace reminders
