#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace core::json {

// Reads the records of a list answer, the list under key of an object or a bare list, while
// its text is parsed: each element is handed to readRecord as soon as it is complete and is
// then left out of the tree, so that only one record's tree exists at a time. restart is
// called whenever a list under key begins (an object may name key more than once; as in the
// parsed object, the last one counts), so that the records read so far are dropped.
// Each element must be an object (TypeFailure otherwise). The outcome is that of parsing the
// whole text before reading any record: a text that is not JSON fails as such wherever the
// fault lies, then an answer without the list ("Invalid response format: <key> field is not
// a list"), then the first record that does not read.
void streamListAnswer(std::string_view text, std::string_view key, const std::function<void()>& restart,
                      const std::function<void(nlohmann::ordered_json&&)>& readRecord);

} // namespace core::json
