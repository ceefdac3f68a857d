/*
 * Checks the profile form's fields and builds the request body of the fields that changed.
 * validate sets one message per failing field, with empty text meaning no error, and any() reports
 * whether any message is set. buildChanges compares the trimmed form against the loaded profile.
 */
#include "features/profile/edit_profile_form.h"

#include "features/profile/profile_values.h"

#include <QRegularExpression>

namespace profile {

bool ProfileFormErrors::any() const
{
    return !name.isEmpty() || !email.isEmpty() || !username.isEmpty() || !mobile.isEmpty() ||
           !currentPassword.isEmpty() || !newPassword.isEmpty() || !confirmPassword.isEmpty();
}

ProfileFormErrors validate(const ProfileForm& form)
{
    // Allows only digits, plus, hyphen, whitespace and parentheses; it is compiled once, as a
    // static.
    static const QRegularExpression phone(QStringLiteral("^[0-9+\\-\\s()]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    ProfileFormErrors errors;
    if (form.name.trimmed().isEmpty())
        errors.name = QStringLiteral("Please enter your name");

    if (form.email.trimmed().isEmpty())
        errors.email = QStringLiteral("Please enter your email");
    else if (!form.email.contains(QLatin1Char('@')) || !form.email.contains(QLatin1Char('.')))
        errors.email = QStringLiteral("Please enter a valid email address");

    const QString username = form.username.trimmed();
    if (username.isEmpty())
        errors.username = QStringLiteral("Please enter a username");
    else if (username.size() < 3)
        errors.username = QStringLiteral("Username must be at least 3 characters");

    // A blank mobile is allowed. A non-blank one is matched untrimmed, where surrounding spaces
    // still match the whitespace class.
    if (!form.mobile.trimmed().isEmpty() && !phone.match(form.mobile).hasMatch())
        errors.mobile = QStringLiteral("Please enter a valid phone number");

    // Password fields are checked only when changing the password, and they are never trimmed.
    if (form.changePassword) {
        if (form.currentPassword.isEmpty())
            errors.currentPassword = QStringLiteral("Please enter your current password");
        if (form.newPassword.isEmpty())
            errors.newPassword = QStringLiteral("Please enter a new password");
        else if (form.newPassword.size() < 6)
            errors.newPassword = QStringLiteral("Password must be at least 6 characters");
        if (form.confirmPassword.isEmpty())
            errors.confirmPassword = QStringLiteral("Please confirm your new password");
        else if (form.confirmPassword != form.newPassword)
            errors.confirmPassword = QStringLiteral("Passwords do not match");
    }
    return errors;
}

nlohmann::ordered_json buildChanges(const std::optional<QJsonObject>& profile, const ProfileForm& form)
{
    nlohmann::ordered_json changes = nlohmann::ordered_json::object();
    const auto compare = [&](const char* key, const QString& field) {
        // A missing profile or key compares as empty text, so any filled field then counts as
        // changed.
        const QString before = valueText(profile, QString::fromLatin1(key)).value_or(QString()).trimmed();
        const QString after = field.trimmed();
        // Only changed fields are sent, as trimmed values; for example, "Ann " against a stored
        // "Ann" sends nothing.
        if (before != after)
            changes[key] = after.toStdString();
    };
    compare("name", form.name);
    compare("email", form.email);
    compare("username", form.username);
    compare("mobile", form.mobile);
    // The old and new passwords go in together, and only when a new password is given.
    if (form.changePassword && !form.newPassword.isEmpty()) {
        changes["old_password"] = form.currentPassword.toStdString();
        changes["password"] = form.newPassword.toStdString();
    }
    return changes;
}

} // namespace profile
