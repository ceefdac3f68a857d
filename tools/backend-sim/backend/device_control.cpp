/*
 * Changes device and gang power state and keeps the usage log in step. A gang records onSince when
 * it is turned on, and turning it off turns that span into a UsageSession. switchDevice,
 * switchClimate and setFanLevel all go through switchGang for gangs, so usage is recorded the same
 * way on each path. forgetDevice removes a device's usage sessions, reminders and the automations
 * that name it.
 */
#include "backend/device_control.h"

#include <algorithm>

#include "backend/device_rules.h"

namespace backend {

namespace {

// The longest range that can be asked for is a year; older sessions are of no use.
constexpr std::chrono::days usageKept{400};

void recordUsage(State& state, UsageSession session)
{
    // Pruning runs each time a session is recorded and is measured from the new session's end, so
    // only sessions ending within 400 days of it are kept.
    const TimePoint oldest = session.endedAt - usageKept;
    std::erase_if(state.usage, [&](const UsageSession& s) { return s.endedAt < oldest; });
    state.usage.push_back(std::move(session));
}

} // namespace

void switchGang(State& state, Device& device, size_t gangIndex, bool on, TimePoint now)
{
    Gang& gang = device.gangs.at(gangIndex);
    // The fan level is adjusted even when on/off does not change: turning on raises level 0 to 1,
    // and turning off sets 0.
    if (isFanGang(gang))
        gang.level = on ? std::max(gang.level, 1) : 0;
    // Asking for the current state returns early, leaving onSince and lastUpdated as they were.
    if (gang.on == on)
        return;
    gang.on = on;
    if (on) {
        gang.onSince = now;
    } else {
        // A session is recorded only when it has positive length; onSince is cleared either way.
        if (gang.onSince && *gang.onSince < now)
            recordUsage(state, UsageSession{device.id, int(gangIndex), *gang.onSince, now});
        gang.onSince.reset();
    }
    device.lastUpdated = now;
}

void setFanLevel(State& state, Device& device, size_t gangIndex, int level, TimePoint now)
{
    // switchGang first sets a fan's level to at least 1, or to 0. The requested level then
    // overwrites it, so level 3 ends at 3 and level 0 leaves the gang off.
    switchGang(state, device, gangIndex, level > 0, now);
    device.gangs.at(gangIndex).level = level;
    device.lastUpdated = now;
}

void switchDevice(State& state, Device& device, bool on, TimePoint now)
{
    // A device of the "orvane" type switches every gang; any other type only flips powerOn.
    if (device.type == "orvane") {
        for (size_t i = 0; i < device.gangs.size(); ++i)
            switchGang(state, device, i, on, now);
    } else {
        device.powerOn = on;
    }
    device.lastUpdated = now;
}

void switchClimate(State& state, Device& device, bool on, TimePoint now)
{
    bool any = false;
    for (size_t i = 0; i < device.gangs.size(); ++i) {
        if (isClimateGang(device.gangs[i])) {
            switchGang(state, device, i, on, now);
            any = true;
        }
    }
    // If the device has no climate gang, the whole device is switched instead.
    if (!any)
        switchDevice(state, device, on, now);
}

void forgetDevice(State& state, const std::string& deviceId)
{
    std::erase_if(state.usage, [&](const UsageSession& s) { return s.deviceId == deviceId; });
    std::erase_if(state.reminders, [&](const Reminder& r) { return r.deviceId == deviceId; });
    std::erase_if(state.automations, [&](const Automation& a) {
        return a.sourceDeviceId == deviceId ||
               std::find(a.targetDeviceIds.begin(), a.targetDeviceIds.end(), deviceId) != a.targetDeviceIds.end();
    });
}

} // namespace backend
