#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace core::json {

// Parses an answer, handing each entry of its list under key (and, with bareList, each entry
// of an answer that is itself a list) to takeEntry as soon as the entry is complete, whatever
// its type, and leaving it out of the tree: only one entry's tree exists at a time. begin is
// called whenever such a list begins, so that the entries taken so far can be dropped (an
// object may name key more than once; as in the parsed object, the last one counts). Returns
// the answer with those lists emptied; a text that is not JSON raises FormatFailure as
// parseJson does. takeEntry should hold its failures back until the parse is done, so that a
// text that is not JSON fails as such.
nlohmann::ordered_json parseTakingListEntries(std::string_view text, std::string_view key, bool bareList,
                                              const std::function<void()>& begin,
                                              const std::function<void(nlohmann::ordered_json&&)>& takeEntry);

} // namespace core::json
