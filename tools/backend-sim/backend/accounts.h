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

User* findUserByEmail(State& state, const std::string& email);
// Starts a session and returns its bearer token (32 random bytes, hex).
std::string openSession(State& state, const User& user, TimePoint now);

}  // namespace backend
