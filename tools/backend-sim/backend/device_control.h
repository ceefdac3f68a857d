#pragma once

#include "backend/records.h"

namespace backend {

// Switching. Every change of a gang's on state opens or closes its usage session, which the
// consumption figures are made from.
void switchGang(State& state, Device& device, size_t gangIndex, bool on, TimePoint now);
// A speed of 0 switches the fan off; any other speed switches it on.
void setFanLevel(State& state, Device& device, size_t gangIndex, int level, TimePoint now);
// A switch device: every gang; any other device: its power.
void switchDevice(State& state, Device& device, bool on, TimePoint now);
// Only the gangs that cool or air the room when there are any, else the whole device.
void switchClimate(State& state, Device& device, bool on, TimePoint now);

// Drops a device's usage sessions, reminders and the automations that use it.
void forgetDevice(State& state, const std::string& deviceId);

} // namespace backend
