#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace core {

// Parses a JSON text, keeping the key order of objects. A text that is not JSON (or nests
// deeper than any answer of ours would) raises FormatFailure with a short description.
// A \u escape of half a UTF-16 pair without its other half reads as U+FFFD.
nlohmann::ordered_json parseJson(std::string_view text);
// Runs parse, a parse of the text it is given that raises nlohmann's failures (a SAX parse,
// say), with the checks and mends of parseJson and its FormatFailure for a text that is not
// JSON.
void parseChecked(std::string_view text, const std::function<void(std::string_view)>& parse);

} // namespace core
