/*
 * Field checks for the two auth forms. Each check returns the first rule that fails, tested in
 * order: empty first, then format or length, then the match.
 */
#include "features/auth/form_rules.h"

namespace auth {

namespace {

// checkLength's message spells this number out, so a change here needs the same change in that
// text.
constexpr qsizetype kMinimumPasswordLength = 6;

QString checkLength(const QString& password)
{
    return password.size() < kMinimumPasswordLength ? QStringLiteral("Password must be at least 6 characters")
                                                    : QString();
}

} // namespace

QString checkEmail(const QString& email)
{
    if (email.isEmpty())
        return QStringLiteral("Please enter your email");
    // Only an '@' is looked for, so "a@" passes.
    if (!email.contains(QLatin1Char('@')))
        return QStringLiteral("Please enter a valid email");
    return {};
}

QString checkSignInPassword(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("Please enter your password");
    return checkLength(password);
}

QString checkName(const QString& name) { return name.isEmpty() ? QStringLiteral("Please enter your name") : QString(); }

QString checkNewPassword(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("Please enter a password");
    return checkLength(password);
}

QString checkConfirmation(const QString& confirmation, const QString& password)
{
    if (confirmation.isEmpty())
        return QStringLiteral("Please confirm your password");
    // Compared exactly, so a trailing space in only one of the fields fails the match.
    if (confirmation != password)
        return QStringLiteral("Passwords do not match");
    return {};
}

} // namespace auth
