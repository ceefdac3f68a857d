/*
 * Small helpers behind the route handlers. They build JSON replies, supply fallback error texts by
 * status, and give Call access to the matched request, its body and its query. Call also passes
 * sign-in outcomes to the SignInGuard, keyed by the remote address and the account. signedIn turns
 * a missing user into a 401 ApiError, so a handler that needs an account can call it first instead
 * of checking the pointer itself.
 */
#include "backend/api.h"

#include "backend/crypto.h"

namespace backend {

Reply jsonReply(int status, const nlohmann::json& body) { return Reply{status, body.dump(), "application/json"}; }

Reply messageReply(int status, const std::string& message) { return jsonReply(status, {{"message", message}}); }

void Call::checkSignIn(const std::string& account) const { signIns.admit(request.remote_addr, account, now); }

void Call::signInFailed(const std::string& account) const { signIns.failed(request.remote_addr, account, now); }

void Call::signInSucceeded(const std::string& account) const { signIns.succeeded(account); }

// Statuses not listed still get a message that names the number; for example, 418 gives "Request
// refused with status 418".
std::string statusMessage(int status)
{
    switch (status) {
    case 400:
        return "Bad request";
    case 401:
        return "Authentication required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not found";
    case 405:
        return "Method not allowed";
    case 408:
        return "The request took too long to arrive";
    case 411:
        return "Length required";
    case 413:
        return "The request is larger than 1 MiB";
    case 414:
        return "The request path is too long";
    case 415:
        return "Unsupported request body encoding";
    case 416:
        return "Range not satisfiable";
    case 421:
        return "This server answers only to 127.0.0.1 and localhost";
    case 429:
        return "Too many requests";
    case 500:
        return "Internal server error";
    case 501:
        return "Not implemented";
    case 503:
        return "Service unavailable";
    default:
        return "Request refused with status " + std::to_string(status);
    }
}

User& Call::signedIn() const
{
    if (!user)
        throw ApiError(401, "Authentication required");
    return *user;
}

// Index 0 of the match is the whole matched path, so the first capture group is index 1.
std::string Call::pathPart(size_t index) const { return request.matches[index].str(); }

RequestBody Call::body() const { return RequestBody(bodyText); }

// has_param is checked first so that an absent key gives nullopt, while a key that is present with
// an empty value gives an empty string.
std::optional<std::string> Call::query(const std::string& key) const
{
    if (!request.has_param(key))
        return std::nullopt;
    return request.get_param_value(key);
}

// The id is the prefix, a dash and 16 lower-case hex digits from 8 random bytes; newId("unit")
// gives "unit-" followed by 16 digits.
std::string newId(const char* prefix) { return std::string(prefix) + "-" + randomHex(8); }

} // namespace backend
