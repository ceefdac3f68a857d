#include "core/models/listed_user.h"

#include "core/utils/json_parse.h"
#include "core/utils/json_reader.h"

namespace core {

using json::Json;

ListedUser ListedUser::fromJson(const Json& json)
{
    return {json::firstTextForm(json, {"_id", "id"}), json::firstTextForm(json, {"name", "username"}),
            json::firstTextForm(json, {"firstName"}), json::firstTextForm(json, {"lastName"}),
            json::firstTextForm(json, {"email"})};
}

namespace {

constexpr std::string_view kUsersKey = "users";

std::exception_ptr typeFailureOf(const Json& value, const char* expectedType)
{
    try {
        json::failType(value, expectedType, kUsersKey);
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

UserListing UserListing::fromText(std::string_view text)
{
    // Depths count the containers around a value: the answer's members are at 1, the entries
    // of its lists at 2. Each entry is read when it is complete and then left out of the tree.
    UserListing listing;
    bool atUsers = false;
    bool inUsers = false;
    const auto restart = [&listing] {
        listing.users_.clear();
        listing.notObjects_ = nullptr;
    };
    const Json::parser_callback_t readEntry = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        if (depth == 1 && event == Event::key) {
            atUsers = parsed == kUsersKey;
            return true;
        }
        if (depth == 1 && atUsers) {
            // A later "users" replaces an earlier one, as in the parsed object.
            if (event == Event::array_start) {
                restart();
                inUsers = true;
            } else if (event == Event::array_end) {
                inUsers = false;
            } else if (event == Event::object_start || event == Event::value) {
                restart();
                if (!parsed.is_null())
                    listing.notObjects_ =
                        typeFailureOf(event == Event::object_start ? Json::object() : parsed, "List<dynamic>");
            }
            return true;
        }
        if (depth != 2 || !inUsers)
            return true;
        if (event == Event::object_end) {
            listing.users_.append(ListedUser::fromJson(parsed));
            return false;
        }
        if ((event == Event::value || event == Event::array_start) && !listing.notObjects_)
            listing.notObjects_ = typeFailureOf(event == Event::value ? parsed : Json::array(), "Map<String, dynamic>");
        return event == Event::object_start;
    };
    Json answer;
    parseChecked(text, [&](std::string_view checked) { answer = Json::parse(checked, readEntry); });
    listing.total_ = json::integerOr(json::requireObject(answer), "total", 0);
    return listing;
}

void UserListing::requireOnlyObjects() const
{
    if (notObjects_)
        std::rethrow_exception(notObjects_);
}

} // namespace core
