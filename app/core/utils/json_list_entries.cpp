/*
 * Parses JSON with a parser callback that watches depths and keys to find list entries, hands each
 * finished one to takeEntry and drops it from the tree.
 */
#include "core/utils/json_list_entries.h"

#include "core/utils/json_parse.h"

namespace core::json {

using Json = nlohmann::ordered_json;

Json parseTakingListEntries(std::string_view text, std::string_view key, bool bareList,
                            const std::function<void()>& begin, const std::function<void(Json&&)>& takeEntry)
{
    // Depths count the containers around a value: 0 is the answer itself, 1 its members or
    // entries, and so on.
    bool answerIsList = false;
    bool atKey = false;
    bool inList = false;
    int entryDepth = 0;
    const Json::parser_callback_t onEvent = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        // At depth 0 only the start of a bare list matters; its entries then sit at depth 1.
        if (depth == 0) {
            if (event == Event::array_start && bareList) {
                answerIsList = inList = true;
                entryDepth = 1;
                begin();
            }
            return true;
        }
        if (depth == 1 && !answerIsList) {
            if (event == Event::key) {
                // Each key of the answer sets or clears atKey, so a list starts only under key.
                atKey = parsed == key;
            } else if (atKey && event == Event::array_start) {
                inList = true;
                entryDepth = 2;
                begin();
            } else if (atKey && event == Event::array_end) {
                inList = false;
            }
            return true;
        }
        if (!inList || depth != entryDepth)
            return true;
        // An entry is finished at its value event for a scalar or its closing event for a
        // container; start and key events inside it pass.
        if (event != Event::value && event != Event::object_end && event != Event::array_end)
            return true;
        takeEntry(std::move(parsed));
        // Returning false tells the parser to leave the entry out of its parent.
        return false;
    };
    Json answer;
    parseChecked(text, [&](std::string_view checked) { answer = Json::parse(checked, onEvent); });
    return answer;
}

} // namespace core::json
