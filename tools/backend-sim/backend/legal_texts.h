#pragma once

#include <nlohmann/json.hpp>

namespace backend {

// {"title", "version", "last_updated", "content": [{"section", "text"}]}
nlohmann::json privacyPolicy();
nlohmann::json termsOfService();

} // namespace backend
