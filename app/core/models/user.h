#pragma once

#include "core/models/role.h"

#include "core/utils/iso8601.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace core {

// A user profile. Its JSON keys are camel case.
struct User {
    QString id;
    QString username;
    QString email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phoneNumber;
    bool isAdmin = false;
    bool isVerified = false;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> lastLoginAt;
    std::optional<nlohmann::ordered_json> preferences;
    qint64 role = kRoleOwner; // kRoleElectrician, kRoleOwner or kRoleAdmin

    // "id", "username", "email", "isAdmin", "isVerified", "createdAt" and "updatedAt" are
    // required: a missing one raises TypeFailure, a date text that is no date FormatFailure.
    static User fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const User&, const User&) = default;
};

} // namespace core
