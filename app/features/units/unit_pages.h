#pragma once

#include "core/models/unit.h"
#include "material/navigation/modal.h"
#include "material/navigation/page.h"

#include <optional>

namespace units {

// The unit sheet in create mode (no unit) or edit mode.
material::Page unitCreatePage(const std::optional<core::Unit>& unit);
// How the unit sheet opens: from the bottom, as tall as its form needs, up to the window.
material::Modal::Options unitSheetOptions();
material::Page unitRoomAssignmentPage(const core::Unit& unit);

} // namespace units
