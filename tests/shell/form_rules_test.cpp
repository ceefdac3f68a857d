/*
 * Table-driven tests of the auth form's field checks. Each case calls one check through a lambda
 * and compares the message it returns with the expected one, where an empty message means the
 * field passes. The cases cover empty input, lengths five and six, blanks counted as text, and
 * confirmation compared exactly with the password.
 */
#include "features/auth/form_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct RuleCase {
    const char* name;
    std::function<QString()> check;
    const char* message; // "" when the field passes
};

// Makes gtest print a failing case by its name rather than its bytes.
void PrintTo(const RuleCase& value, std::ostream* out) { *out << value.name; }

class FormRulesTest : public ::testing::TestWithParam<RuleCase> {};

// The check runs when the test runs, and its result is compared with the expected literal read as
// UTF-8.
TEST_P(FormRulesTest, GivesTheFieldsMessage) { EXPECT_EQ(GetParam().check(), QString::fromUtf8(GetParam().message)); }

// The password the confirmation cases compare against; it must differ from "secret2" and from
// itself plus a trailing blank.
const QString kPassword = QStringLiteral("secret1");

// The last argument names each generated test after the case's name field, so names must be unique
// and valid as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Fields, FormRulesTest,
    ::testing::Values(
        RuleCase{"emailEmpty", [] { return auth::checkEmail({}); }, "Please enter your email"},
        RuleCase{"emailWithoutAt", [] { return auth::checkEmail(QStringLiteral("user.example.com")); },
                 "Please enter a valid email"},
        RuleCase{"emailOfOneLetterEachSide", [] { return auth::checkEmail(QStringLiteral("a@b")); }, ""},
        // Nothing is trimmed: a blank is text, and an e-mail of blanks around "@" passes.
        RuleCase{"emailBlank", [] { return auth::checkEmail(QStringLiteral(" ")); }, "Please enter a valid email"},
        RuleCase{"emailBlanksAroundAt", [] { return auth::checkEmail(QStringLiteral(" @ ")); }, ""},
        RuleCase{"signInPasswordEmpty", [] { return auth::checkSignInPassword({}); }, "Please enter your password"},
        RuleCase{"signInPasswordFive", [] { return auth::checkSignInPassword(QStringLiteral("12345")); },
                 "Password must be at least 6 characters"},
        RuleCase{"signInPasswordSix", [] { return auth::checkSignInPassword(QStringLiteral("123456")); }, ""},
        RuleCase{"signInPasswordSixBlanks", [] { return auth::checkSignInPassword(QStringLiteral("      ")); }, ""},
        RuleCase{"nameEmpty", [] { return auth::checkName({}); }, "Please enter your name"},
        RuleCase{"nameGiven", [] { return auth::checkName(QStringLiteral("Ada")); }, ""},
        RuleCase{"newPasswordEmpty", [] { return auth::checkNewPassword({}); }, "Please enter a password"},
        RuleCase{"newPasswordFive", [] { return auth::checkNewPassword(QStringLiteral("abcde")); },
                 "Password must be at least 6 characters"},
        RuleCase{"newPasswordSix", [] { return auth::checkNewPassword(QStringLiteral("abcdef")); }, ""},
        RuleCase{"confirmationEmpty", [] { return auth::checkConfirmation({}, kPassword); },
                 "Please confirm your password"},
        RuleCase{"confirmationDiffers", [] { return auth::checkConfirmation(QStringLiteral("secret2"), kPassword); },
                 "Passwords do not match"},
        RuleCase{"confirmationWithTrailingBlank",
                 [] { return auth::checkConfirmation(kPassword + QLatin1Char(' '), kPassword); },
                 "Passwords do not match"},
        RuleCase{"confirmationMatches", [] { return auth::checkConfirmation(kPassword, kPassword); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
