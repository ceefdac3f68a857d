#pragma once

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <optional>

namespace core {

// User roles as the backend numbers them.
inline constexpr qint64 kRoleElectrician = 1;
inline constexpr qint64 kRoleOwner = 2;
inline constexpr qint64 kRoleAdmin = 3;

// The "role" of a User record: an integer as it is; a text "admin", "owner" or "electrician"
// in any case, or a decimal integer; anything else (null included) is an owner.
qint64 readUserRole(const nlohmann::ordered_json* role);

// The "role" of a sign-in answer's user: an integer as it is; else the value's text form
// ("null" when missing), by name in any case or as a decimal integer; else none.
std::optional<qint64> readSignInRole(const nlohmann::ordered_json* role);

} // namespace core
