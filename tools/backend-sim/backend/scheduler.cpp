/*
 * Runs reminders that have fallen due and fires sensor automations, working in place on the State
 * it is given. A reminder moves from "scheduled" to "executed". An on-then-off reminder first
 * moves to "in_progress" and turns "executed" at its off time. A missing, foreign or offline
 * device makes it "failed". An automation fires only when its condition turns true, tracked in
 * conditionMet. It reads a Nimbrel sensor: the source device, or the first of the user's in the
 * automation's room.
 */
#include "backend/scheduler.h"

#include <cmath>
#include <cstdlib>

#include "backend/api.h"
#include "backend/device_control.h"

namespace backend {

namespace {

bool isDue(const Reminder& reminder, TimePoint now)
{
    // A scheduled reminder is due at its time and an in-progress one at offAt; any other status is
    // never due.
    if (reminder.status == "scheduled")
        return reminder.scheduledTime <= now;
    if (reminder.status == "in_progress")
        return reminder.offAt && *reminder.offAt <= now;
    return false;
}

void switchTargets(State& state, Device& device, const std::vector<int>& gangs, bool on, TimePoint now)
{
    // With no gangs listed, or a device without gangs, the whole device is switched.
    if (gangs.empty() || device.gangs.empty()) {
        switchDevice(state, device, on, now);
        return;
    }
    for (int gang : gangs) {
        // Indices outside the device's gangs are skipped without error.
        if (gang >= 0 && size_t(gang) < device.gangs.size())
            switchGang(state, device, size_t(gang), on, now);
    }
}

void runStep(State& state, Reminder& reminder, TimePoint now)
{
    reminder.updatedAt = now;
    Device* device = findById<Device>(state.devices, reminder.deviceId);
    // The owner is checked again, and a failed step ends the reminder, so the while loop in
    // runDueReminders stops.
    if (!device || device->userId != reminder.userId || !device->isConnected) {
        reminder.status = "failed";
        reminder.executedAt = now;
        reminder.message = device ? "The device was offline" : "The device no longer exists";
        return;
    }
    const bool firstStep = reminder.status == "scheduled";
    // Only a first step can turn on. A scheduled on-then-off reminder turns on, a scheduled "off"
    // reminder turns off, and an in-progress reminder always turns off.
    const bool on = firstStep && (reminder.isMultiAction || reminder.action == "on");
    switchTargets(state, *device, reminder.gangIndex, on, now);
    if (firstStep && reminder.isMultiAction) {
        reminder.status = "in_progress";
        // offAt counts from the scheduled time, not from now. A reminder due at 10:00 with a
        // 30-minute delay that runs at 10:45 gets offAt 10:30, which is already due, so its off
        // step runs at once.
        reminder.offAt = reminder.scheduledTime + std::chrono::minutes{reminder.delayMinutes.value_or(0)};
        reminder.message = "Turned on";
    } else {
        reminder.status = "executed";
        reminder.executedAt = now;
        reminder.message = on ? "Turned on" : "Turned off";
    }
}

// Accepts a JSON number, or a string that strtod reads whole: "21.5" gives 21.5, while "21.5C"
// gives nothing.
std::optional<double> number(const nlohmann::json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && *end == '\0')
            return parsed;
    }
    return std::nullopt;
}

const Device* sensorFor(const State& state, const Automation& automation)
{
    // The source device counts only when it is a Nimbrel sensor; otherwise the search falls back
    // to the first Nimbrel sensor of the same user and room.
    const Device* source = findById<const Device>(state.devices, automation.sourceDeviceId);
    if (source && source->type == "nimbrel")
        return source;
    if (!automation.roomId)
        return nullptr;
    for (const auto& device : state.devices) {
        if (device.type == "nimbrel" && device.userId == automation.userId && device.roomId == automation.roomId)
            return &device;
    }
    return nullptr;
}

std::optional<double> readingFor(const State& state, const Automation& automation)
{
    const Device* sensor = sensorFor(state, automation);
    // A missing, offline or silent sensor gives no reading, and evaluateAutomations then leaves
    // the automation's state alone.
    if (!sensor || !sensor->isConnected || !sensor->sensorData.contains(automation.sensorType))
        return std::nullopt;
    return number(sensor->sensorData.at(automation.sensorType));
}

bool conditionHolds(const std::string& condition, double reading, double threshold)
{
    // Any condition other than "above" or "below" is treated as "equals".
    if (condition == "above")
        return reading > threshold;
    if (condition == "below")
        return reading < threshold;
    // Readings carry one decimal; "equals" means the same to that precision.
    return std::fabs(reading - threshold) < 0.05;
}

void fire(State& state, Automation& automation, TimePoint now)
{
    for (const auto& id : automation.targetDeviceIds) {
        Device* target = findById<Device>(state.devices, id);
        // Targets that are gone, foreign or offline are skipped, yet the trigger still counts.
        if (target && target->userId == automation.userId && target->isConnected)
            switchClimate(state, *target, automation.action == "on", now);
    }
    ++automation.triggerCount;
    automation.lastTriggered = now;
}

} // namespace

bool hasDueReminders(const State& state, TimePoint now)
{
    for (const auto& reminder : state.reminders) {
        if (isDue(reminder, now))
            return true;
    }
    return false;
}

void runDueReminders(State& state, TimePoint now)
{
    for (auto& reminder : state.reminders) {
        // An on-then-off reminder whose delay has passed as well runs both steps at once.
        while (isDue(reminder, now))
            runStep(state, reminder, now);
    }
}

void evaluateAutomations(State& state, TimePoint now)
{
    for (auto& automation : state.automations) {
        if (!automation.enabled || !automation.threshold) {
            // Clearing the flag lets the automation fire again once it is enabled with its
            // condition already true.
            automation.conditionMet = false;
            continue;
        }
        const auto reading = readingFor(state, automation);
        if (!reading)
            continue;
        const bool holds = conditionHolds(automation.condition, *reading, *automation.threshold);
        // Fires only on the change from false to true. Readings of 25, 26, 20 and 27 against
        // "above 24" fire at 25 and again at 27.
        if (holds && !automation.conditionMet)
            fire(state, automation, now);
        automation.conditionMet = holds;
    }
}

} // namespace backend
