#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace core {

// Parses a JSON text, keeping the key order of objects. A text that is not JSON (or nests
// deeper than any answer of ours would) raises FormatFailure with a short description.
nlohmann::ordered_json parseJson(std::string_view text);
// parseJson that shows every value to onEvent as the parser reads it (nlohmann's parser
// callback): onEvent may take a finished value over and leave it out of the tree.
nlohmann::ordered_json parseJson(std::string_view text, const nlohmann::ordered_json::parser_callback_t& onEvent);

} // namespace core
