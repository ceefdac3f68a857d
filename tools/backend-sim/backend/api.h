#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "backend/api_error.h"
#include "backend/password_work.h"
#include "backend/records.h"
#include "backend/request_body.h"
#include "backend/sign_in_guard.h"

namespace backend {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

Reply jsonReply(int status, const nlohmann::json& body);
Reply messageReply(int status, const std::string& message);
// Request bodies above this are refused with 413.
constexpr size_t largestBody = 1 << 20;
// The message of an error answer that has no text of its own.
std::string statusMessage(int status);

enum class Access { Public, SignedIn, Admin };
// A route that writes works on a copy of the state, which replaces the state (and is saved)
// only when the route succeeds; so a refused request changes nothing.
enum class Effect { Reads, Writes };

// What one request keeps across the runs of its route (see PasswordWork).
struct RequestWork {
    explicit RequestWork(int passwordIterations) : passwords(passwordIterations) {}
    PasswordWork passwords;
};

struct Call {
    const httplib::Request& request;
    const std::string& bodyText;
    State& state;
    RequestWork& work;
    SignInGuard& signIns;
    TimePoint now;
    std::chrono::milliseconds sessionLifetime;
    User* user = nullptr;  // the signed-in user; none on public routes
    std::string tokenHash; // of the bearer token of a signed-in call

    PasswordWork& passwords() const { return work.passwords; }
    // Throws a 429 ApiError while this request's address or `account` has to wait after
    // failed sign-ins; the outcome is then told with one of the two below.
    void checkSignIn(const std::string& account) const;
    void signInFailed(const std::string& account) const;
    void signInSucceeded(const std::string& account) const;

    User& signedIn() const;
    // The pattern's capture groups, counted from 1.
    std::string pathPart(size_t index) const;
    RequestBody body() const;
    // A query value; nothing when the key is absent.
    std::optional<std::string> query(const std::string& key) const;
};

using Handler = std::function<Reply(Call&)>;

class Routes {
public:
    virtual ~Routes() = default;
    virtual void add(const std::string& method, const std::string& pattern, Access access, Effect effect,
                     Handler handler) = 0;
};

template <typename T, typename Items>
T* findById(Items& items, std::string_view id)
{
    for (auto& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// The user's own record with that id; any other id is refused with `status` and `notFound`,
// so that nobody learns whether another user's record exists.
template <typename T>
T& ownRecord(std::vector<T>& items, const User& user, std::string_view id, const char* notFound, int status = 404)
{
    T* item = findById<T>(items, id);
    if (!item || item->userId != user.id)
        throw ApiError(status, notFound);
    return *item;
}

template <typename T>
void eraseById(std::vector<T>& items, std::string_view id)
{
    std::erase_if(items, [&](const T& item) { return item.id == id; });
}

// Removes the user's own record named by the path's first part.
template <typename T>
void deleteOwnRecord(Call& call, std::vector<T>& items, const char* notFound)
{
    const std::string id = ownRecord(items, call.signedIn(), call.pathPart(1), notFound).id;
    eraseById(items, id);
}

std::string newId(const char* prefix);

} // namespace backend
