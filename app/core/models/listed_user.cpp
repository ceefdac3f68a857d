/*
 * Reads the admin user list answer entry by entry as json::streamList parses it, turning each
 * object entry into a ListedUser through fallback keys. The type failure of the first entry that
 * is no object is kept, to be raised later by requireOnlyObjects. After streaming, the answer's
 * "total" is read and the final "users" value is checked again, so a "users" that is no list
 * discards what was streamed.
 */
#include "core/models/listed_user.h"

#include "core/utils/json_list_stream.h"
#include "core/utils/json_reader.h"

namespace core {

using json::Json;

ListedUser ListedUser::fromJson(const Json& json)
{
    // Each field takes the first of its keys that json::firstTextForm yields, so "_id" is
    // preferred over "id".
    return {json::firstTextForm(json, {"_id", "id"}), json::firstTextForm(json, {"name", "username"}),
            json::firstTextForm(json, {"firstName"}), json::firstTextForm(json, {"lastName"}),
            json::firstTextForm(json, {"email"})};
}

namespace {

constexpr std::string_view kUsersKey = "users";

// Captures the TypeFailure that json::failType raises and returns it, so a failure found
// mid-stream can be stored and thrown only when the caller asks.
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
    UserListing listing;
    // Passed to streamList and called again below; it drops the gathered users and any stored
    // failure together, so the two always describe the same list.
    const auto restart = [&listing] {
        listing.users_.clear();
        listing.notObjects_ = nullptr;
    };
    const auto takeEntry = [&listing](Json&& entry) {
        // Only the first entry that is no object records a failure; later ones leave the stored
        // one unchanged.
        if (entry.is_object())
            listing.users_.append(ListedUser::fromJson(entry));
        else if (!listing.notObjects_)
            listing.notObjects_ = typeFailureOf(entry, "Map<String, dynamic>");
    };
    // What an answer without the list gives is read below, with its "total".
    const json::ListShape shape{
        .key = kUsersKey, .bareList = false, .withoutList = [](const Json&, const Json*) {}, .anyElement = true};
    const Json answer = json::streamList(text, shape, restart, takeEntry);
    listing.total_ = json::integerOr(json::requireObject(answer), "total", 0);
    // The last "users" counts: when it is no list, the entries of an earlier one do not.
    const Json* users = json::valueOf(answer, kUsersKey);
    // A missing "users" leaves no users and no failure; a present one that is not an array drops
    // the streamed entries and records a List<dynamic> type failure.
    if (!users || !users->is_array()) {
        restart();
        if (users)
            listing.notObjects_ = typeFailureOf(*users, "List<dynamic>");
    }
    return listing;
}

void UserListing::requireOnlyObjects() const
{
    if (notObjects_)
        std::rethrow_exception(notObjects_);
}

} // namespace core
