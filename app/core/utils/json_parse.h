#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace core {

// Parses a JSON text, keeping the key order of objects. A text that is not JSON (or nests
// deeper than any answer of ours would) raises FormatFailure with a short description.
nlohmann::ordered_json parseJson(std::string_view text);

} // namespace core
