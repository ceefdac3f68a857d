#pragma once

#include "core/models/unit.h"
#include "material/navigation/modal.h"
#include "material/navigation/page.h"

#include <optional>

namespace app {
class ScreenState;
}

namespace units {

// The unit sheet in create mode (no unit) or edit mode, opened by that screen, which offers
// the way out of an ended session for the sheet's failures.
material::Page unitCreatePage(const std::optional<core::Unit>& unit, app::ScreenState* opener);
// How the unit sheet opens: from the bottom, as tall as its form needs, up to the window.
material::Modal::Options unitSheetOptions();
material::Page unitRoomAssignmentPage(const core::Unit& unit);

} // namespace units
