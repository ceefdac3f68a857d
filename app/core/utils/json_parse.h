#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace core {

// Parses a JSON text, keeping the key order of objects. A text that is not JSON (or nests
// deeper than any answer of ours would) raises FormatFailure with a short description.
nlohmann::ordered_json parseJson(std::string_view text);
// Runs parse, a parse of text that raises nlohmann's failures (a SAX parse, say), with the
// checks of parseJson and its FormatFailure for a text that is not JSON.
void parseChecked(std::string_view text, const std::function<void()>& parse);

} // namespace core
