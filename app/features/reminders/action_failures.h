#pragma once

#include "material/navigation/snack_bar.h"

#include <QString>

#include <exception>

namespace reminders {

// A list failure whose text names a missing resource ("404", "not found"): the list is empty.
bool isMissingList(const std::exception& error);
// The failure's text without any "Exception: ".
QString withoutExceptionPrefix(const std::exception& error);

// What the add-action page shows for a refused creation.
material::SnackBar reminderCreationFailure(const std::exception& error);
// What the create-automation page shows for a refused creation.
material::SnackBar automationCreationFailure(const std::exception& error);

} // namespace reminders
