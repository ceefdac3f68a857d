#pragma once

#include <QJsonObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace profile {

// What the profile editor's fields hold.
struct ProfileForm {
    QString name;
    QString email;
    QString username;
    QString mobile;
    QString currentPassword;
    QString newPassword;
    QString confirmPassword;
    bool changePassword = false;
};

// One message per field that fails its check; empty where the field passes.
struct ProfileFormErrors {
    QString name;
    QString email;
    QString username;
    QString mobile;
    QString currentPassword;
    QString newPassword;
    QString confirmPassword;

    bool any() const;
};

// The checks of a save; the password fields only while change-password is on.
ProfileFormErrors validate(const ProfileForm& form);

// Only what differs from the profile (values compared trimmed), then "old_password" and
// "password" as typed when a new password is given.
nlohmann::ordered_json buildChanges(const std::optional<QJsonObject>& profile, const ProfileForm& form);

} // namespace profile
