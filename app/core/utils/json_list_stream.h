#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace core::json {

// Where an answer carries its list of records, and what an answer without one gives.
struct ListShape {
    // The key of the list in an object answer.
    std::string_view key;
    // Whether the answer may be the list itself.
    bool bareList = true;
    // Called, once the whole text is known to be JSON, for an answer that carries no list.
    // answer is the answer as streamList returns it, and atKey the last value under key in an
    // object answer (nullptr when there is none), itself or an empty one of its kind for an
    // object or a list. Raises, or returns for an empty list.
    std::function<void(const nlohmann::ordered_json& answer, const nlohmann::ordered_json* atKey)> withoutList;
    // The name that the TypeFailure of an element that is not an object gives.
    std::string_view elementName = "record";
    // Whether every element is checked to be an object before any record is read, so that such
    // a failure outranks a record's; otherwise each element is checked as it is read.
    bool elementsFirst = false;
    // Whether elements of any type are handed to readRecord, for a reader that judges them
    // itself; otherwise one that is not an object fails as above.
    bool anyElement = false;
};

// Reads the records of a list answer while its text is parsed: each element is handed to
// readRecord as soon as it is complete and is then left out of the tree, so that only one
// record's tree exists at a time. restart is called whenever a list begins (an object may
// name key more than once; as in the parsed object, the last one counts) and when the answer
// turns out to carry none, so that the records read so far are dropped.
// The outcome is that of parsing the whole text before reading any record: a text that is not
// JSON fails as such wherever the fault lies, then an answer without the list (shape's
// withoutList), then an element that is not an object or the first record that does not read.
// Returns the answer with only its own members, so that those outside the list can be read: a
// scalar as it is, a container (the list among them) as an empty one of its kind.
nlohmann::ordered_json streamList(std::string_view text, const ListShape& shape, const std::function<void()>& restart,
                                  const std::function<void(nlohmann::ordered_json&&)>& readRecord);

// The list under key of an object, or a bare list; an answer without one fails with
// "Invalid response format: <key> field is not a list".
ListShape listUnderKeyOrBare(std::string_view key);

} // namespace core::json
