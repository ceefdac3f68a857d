#pragma once

#include "backend/records.h"

namespace backend {

// Reminders fall due with time; the server runs them from its ticker and before each request.
bool hasDueReminders(const State& state, TimePoint now);
void runDueReminders(State& state, TimePoint now);

// An enabled automation fires when its condition turns true: on creation, when it is changed
// or enabled, or when its room's sensor changes. It reads the first Nimbrel sensor of its room.
void evaluateAutomations(State& state, TimePoint now);

} // namespace backend
