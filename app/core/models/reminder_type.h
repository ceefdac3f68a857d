#pragma once

namespace core {

// The kind of action offered when a reminder is created: one action at the chosen time, or
// on at the chosen time and off after a delay. A Reminder keeps it as isMultiAction.
enum class ReminderType { single, multiAction };

} // namespace core
