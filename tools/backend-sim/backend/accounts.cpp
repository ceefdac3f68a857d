/*
 * Validates account fields and manages sessions for the simulated backend. The email and password
 * readers throw ApiError 400 on bad input, and findUserByEmail returns the first user whose stored
 * email matches exactly. openSession prunes expired sessions and trims the user's oldest ones to
 * fit the per-user limit. It then stores only a hash of a fresh random token and returns the raw
 * token.
 */
#include "backend/accounts.h"

#include <algorithm>

#include "backend/api_error.h"
#include "backend/crypto.h"

namespace backend {

std::string emailFrom(const RequestBody& body, const char* key)
{
    // Lower-cased, so exact-match lookups ignore case. Something like a@b passes, while @b, a@, no
    // at sign or any whitespace is refused.
    const auto email = lowerCased(body.text(key, 254));
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == email.size() ||
        email.find_first_of(" \t\r\n") != std::string::npos)
        throw ApiError(400, "Please enter a valid email");
    return email;
}

std::string newPasswordFrom(const RequestBody& body, const char* key)
{
    const auto password = body.rawText(key, 1024);
    if (characterCount(password) < shortestPassword)
        throw ApiError(400, "Password must be at least 6 characters");
    return password;
}

User* findUserByEmail(State& state, const std::string& email)
{
    for (auto& user : state.users) {
        if (user.email == email)
            return &user;
    }
    return nullptr;
}

bool sessionLive(const Session& session, TimePoint now, std::chrono::milliseconds lifetime)
{
    return now < session.createdAt + lifetime;
}

std::string openSession(State& state, const User& user, TimePoint now, std::chrono::milliseconds lifetime)
{
    std::erase_if(state.sessions, [&](const Session& s) { return !sessionLive(s, now, lifetime); });
    // Sessions are appended, so the user's first ones are the oldest.
    size_t kept = size_t(std::count_if(state.sessions.begin(), state.sessions.end(),
                                       [&](const Session& s) { return s.userId == user.id; }));
    // At or over the limit, the user's sessions are removed oldest first until one slot is free.
    // For a limit of 5 with 6 live sessions, the two oldest go, and the new one makes 5.
    std::erase_if(state.sessions, [&](const Session& s) {
        if (s.userId != user.id || kept < mostSessionsPerUser)
            return false;
        --kept;
        return true;
    });
    const auto token = randomHex(32);
    // Only the token's hash is kept, so the returned value is the one copy of the raw token.
    state.sessions.push_back(Session{sha256Hex(token), user.id, now});
    return token;
}

} // namespace backend
