/*
 * Lets a signed-in user list, create and delete reminders that switch one of their devices, or
 * chosen gangs of it, on or off at a set time. createReminder checks each field of the body before
 * it stores anything, then adds the reminder as "scheduled". The scheduler's runDueReminders picks
 * it up once scheduledTime has passed. An on-then-off reminder also carries a delay after which
 * the same targets are turned off.
 */
#include <algorithm>

#include "backend/device_rules.h"
#include "backend/routes/routes.h"
#include "backend/wire.h"

namespace backend {

namespace {

// One day: 24 × 60 = 1440 minutes, the longest delay an on-then-off reminder may take.
constexpr long long longestDelayMinutes = 24 * 60;

Reply listReminders(Call& call)
{
    const User& user = call.signedIn();
    return Reply{200, listText(
                          "reminders", call.state.reminders, [&](const Reminder& r) { return r.userId == user.id; },
                          writeReminder)};
}

std::vector<int> gangsFrom(const RequestBody& body, const Device& device)
{
    // An absent or null gang_index gives an empty list, which the scheduler treats as the whole
    // device.
    if (!body.given("gang_index"))
        return {};
    std::vector<int> gangs;
    // At most as many entries as the device has gangs. On a three-gang device [0, 2] passes, while
    // [3] or [2, 2] fails.
    for (const auto& entry : body.array("gang_index", 0, device.gangs.size())) {
        if (!entry.is_number_integer() || entry.get<long long>() < 0 ||
            entry.get<long long>() >= static_cast<long long>(device.gangs.size()))
            throw ApiError(400, "\"gang_index\" must list gangs of the device");
        const int gang = entry.get<int>();
        if (std::find(gangs.begin(), gangs.end(), gang) != gangs.end())
            throw ApiError(400, "\"gang_index\" lists a gang twice");
        gangs.push_back(gang);
    }
    return gangs;
}

Reply createReminder(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"device_id", "gang_index", "action", "scheduled_time", "name", "status", "is_multi_action",
                    "delay_duration_minutes"});
    const User& user = call.signedIn();
    Reminder reminder;
    reminder.deviceId = body.text("device_id", 100);
    // The device id comes from the body, so a device that is not found answers 400.
    const Device& device = ownRecord(call.state.devices, user, reminder.deviceId, "Device not found", 400);
    if (!hasSwitch(device))
        throw ApiError(400, "This device has no switch");
    reminder.gangIndex = gangsFrom(body, device);
    reminder.action = body.choice("action", {"on", "off"});
    // An empty result from parseIso means the text is not a date and time.
    const auto scheduled = parseIso(body.text("scheduled_time", 40));
    if (!scheduled)
        throw ApiError(400, "\"scheduled_time\" must be an ISO-8601 date and time");
    reminder.scheduledTime = *scheduled;
    reminder.name = body.text("name", 100);
    // A status may be sent, but only as "scheduled"; the stored status is set below in any case.
    if (body.given("status"))
        body.choice("status", {"scheduled"});
    reminder.isMultiAction = body.optionalBoolean("is_multi_action").value_or(false);
    if (reminder.isMultiAction) {
        if (reminder.action != "on")
            throw ApiError(400, "An on-then-off action starts with \"on\"");
        // An on-then-off reminder must give a delay of 1 to 1440 minutes.
        reminder.delayMinutes = int(body.integer("delay_duration_minutes", 1, longestDelayMinutes));
    } else if (body.given("delay_duration_minutes")) {
        throw ApiError(400, "\"delay_duration_minutes\" belongs to on-then-off actions only");
    }
    reminder.status = "scheduled";
    reminder.id = newId("reminder");
    reminder.userId = user.id;
    reminder.createdAt = call.now;
    call.state.reminders.push_back(reminder);
    return jsonReply(201, {{"reminder", reminderJson(reminder)}, {"message", "Reminder created"}});
}

Reply deleteReminder(Call& call)
{
    deleteOwnRecord(call, call.state.reminders, "Reminder not found");
    return messageReply(200, "Reminder deleted");
}

} // namespace

void addReminderRoutes(Routes& routes)
{
    routes.add("GET", "/api/reminders", Access::SignedIn, Effect::Reads, listReminders);
    routes.add("POST", "/api/reminders", Access::SignedIn, Effect::Writes, createReminder);
    routes.add("DELETE", "/api/reminders/([^/]+)", Access::SignedIn, Effect::Writes, deleteReminder);
}

} // namespace backend
