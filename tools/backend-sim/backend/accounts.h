#pragma once

#include <string>

#include "backend/records.h"
#include "backend/request_body.h"

namespace backend {

constexpr size_t shortestPassword = 6;

// A trimmed, lower-cased e-mail address; refuses one without "@" between other characters.
std::string emailFrom(const RequestBody& body, const char* key);
// A password of at least six characters, as typed.
std::string newPasswordFrom(const RequestBody& body, const char* key);

// Sessions one account keeps at once; a new sign-in past this ends the oldest.
constexpr size_t mostSessionsPerUser = 20;

User* findUserByEmail(State& state, const std::string& email);
bool sessionLive(const Session& session, TimePoint now, std::chrono::milliseconds lifetime);
// Starts a session and returns its bearer token (32 random bytes, hex). Drops the sessions
// that have expired and the user's oldest beyond the bound, so the table stays small.
std::string openSession(State& state, const User& user, TimePoint now, std::chrono::milliseconds lifetime);

} // namespace backend
