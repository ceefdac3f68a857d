#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string_view>

namespace core {

// One entry of the admin console's user list, as loosely as the backends send it: only the
// members the console reads, each present when it is not null and read as text whatever its
// type (a number id as its digits).
struct ListedUser {
    std::optional<QString> id;   // "_id", else "id"
    std::optional<QString> name; // "name", else "username"
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;

    static ListedUser fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const ListedUser&, const ListedUser&) = default;
};

// The admin user list answer, {"users": [...], "total": n}, read as it is parsed: no entry's
// tree outlives its reading.
class UserListing {
public:
    // A text that is not JSON raises FormatFailure; an answer that is no object, or a "total"
    // that is no integer, TypeFailure. A missing or null "users" gives no users.
    static UserListing fromText(std::string_view text);

    // The entries of "users" that are objects, in order.
    const QList<ListedUser>& users() const { return users_; }
    qint64 total() const { return total_; }
    // Raises TypeFailure when "users" is no list or holds an entry that is no object.
    void requireOnlyObjects() const;

private:
    QList<ListedUser> users_;
    qint64 total_ = 0;
    std::exception_ptr notObjects_;
};

} // namespace core
