#pragma once

#include "material/navigation/page.h"

#include <nlohmann/json.hpp>

namespace profile {

// The dialog for a legal text: {"title", "version", "last_updated", "content": [{"section",
// "text"}]}. Values that are missing show as empty text; entries that are not objects are
// left out.
material::Page legalContentPage(const nlohmann::ordered_json& content);

} // namespace profile
