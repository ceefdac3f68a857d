/*
 * Checks User's strict reader. Seven keys are required, and a missing or null one throws
 * core::TypeFailure, while optional fields stay empty and role defaults to core::kRoleOwner.
 * Unlike Unit and Room, a wrong type fails the record, and text that is not a date throws
 * core::FormatFailure. It also pins the role reader's mapping of numbers and names, and
 * readSignInRole, which yields no value where the role reader defaults. It also pins the writer's
 * camelCase key order.
 */
#include "core/models/role.h"
#include "core/models/user.h"
#include "failure/failure.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

using core::User;

namespace {

// The seven required values; each test adds or removes what it is about.
Json minimalUser()
{
    // Keys are camelCase here, unlike the snake_case keys of Unit and Room.
    return parse(R"({"id": "u1", "username": "ada", "email": "ada@example.com", "isAdmin": false,
        "isVerified": true, "createdAt": "2024-01-02T03:04:05Z", "updatedAt": "2024-02-03T04:05:06.007Z"})");
}

} // namespace

TEST(UserTest, MinimalRecord)
{
    const User user = User::fromJson(minimalUser());
    EXPECT_EQ(user.id, "u1");
    EXPECT_EQ(user.username, "ada");
    EXPECT_EQ(user.email, "ada@example.com");
    EXPECT_EQ(user.firstName, std::nullopt);
    EXPECT_FALSE(user.isAdmin);
    EXPECT_TRUE(user.isVerified);
    EXPECT_EQ(user.createdAt, utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(user.lastLoginAt, std::nullopt);
    EXPECT_EQ(user.preferences, std::nullopt);
    EXPECT_EQ(user.role, core::kRoleOwner);
}

TEST(UserTest, EveryRequiredValueIsRequired)
{
    for (const char* key : {"id", "username", "email", "isAdmin", "isVerified", "createdAt", "updatedAt"}) {
        Json missing = minimalUser();
        // Both a missing key and an explicit null must throw, so neither is treated as a default.
        missing.erase(key);
        EXPECT_THROW(User::fromJson(missing), core::TypeFailure) << key;
        Json null = minimalUser();
        null[key] = nullptr;
        EXPECT_THROW(User::fromJson(null), core::TypeFailure) << key;
    }
}

TEST(UserTest, WrongTypesAndBadDates)
{
    const struct {
        const char* key;
        const char* value;
    } typeCases[] = {{"id", "1"},           {"isAdmin", "\"no\""}, {"firstName", "2"},
                     {"preferences", "[]"}, {"lastLoginAt", "0"},  {"createdAt", "1700000000000"}};
    for (const auto& c : typeCases) {
        Json json = minimalUser();
        json[c.key] = parse(c.value);
        EXPECT_THROW(User::fromJson(json), core::TypeFailure) << c.key;
    }
    Json badDate = minimalUser();
    // Text that does not parse as a date is a format failure, distinct from a wrong type.
    badDate["lastLoginAt"] = "last week";
    EXPECT_THROW(User::fromJson(badDate), core::FormatFailure);
}

TEST(UserTest, RoleReader)
{
    // Integers are kept as given, and decimal text is trimmed and read, even when negative. Names
    // match regardless of case: electrician 1, owner 2, admin 3. Null, unknown names, booleans, a
    // float even when whole, arrays and empty text all give 2.
    const struct {
        const char* role;
        qint64 expected;
    } cases[] = {
        {"1", 1},           {"3", 3},         {"9", 9},     {"null", 2},    {"\"ELECTRICIAN\"", 1},
        {"\"Admin\"", 3},   {"\"owner\"", 2}, {"\"7\"", 7}, {"\" 7 \"", 7}, {"\"-1\"", -1},
        {"\"manager\"", 2}, {"true", 2},      {"3.0", 2},   {"[3]", 2},     {"\"\"", 2},
    };
    for (const auto& c : cases) {
        Json json = minimalUser();
        json["role"] = parse(c.role);
        EXPECT_EQ(User::fromJson(json).role, c.expected) << c.role;
    }
}

TEST(SignInRoleTest, IntegersNamesAndDecimalTexts)
{
    // A pointer separates an absent role (nullptr) from JSON null; both give nullopt, as do
    // unknown names, booleans, floats and text too large for qint64.
    const struct {
        const char* role; // nullptr: no role at all
        std::optional<qint64> expected;
    } cases[] = {
        {"2", 2},
        {"\"Owner\"", 2},
        {"\"ADMIN\"", 3},
        {"\"electrician\"", 1},
        {"\"4\"", 4},
        {"\"boss\"", std::nullopt},
        {"null", std::nullopt},
        {nullptr, std::nullopt},
        {"true", std::nullopt},
        {"2.0", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt},
    };
    for (const auto& c : cases) {
        // The default Json is only a placeholder; the pointer passed on is null when there is no
        // role.
        const Json role = c.role ? parse(c.role) : Json();
        EXPECT_EQ(core::readSignInRole(c.role ? &role : nullptr), c.expected) << (c.role ? c.role : "(missing)");
    }
}

TEST(UserTest, WriterKeepsCamelCaseKeysInOrder)
{
    Json json = minimalUser();
    json["lastName"] = "Lovelace";
    json["preferences"] = parse(R"({"theme": "dark"})");
    // A role name is read as its number and written back as 3.
    json["role"] = "admin";
    const User user = User::fromJson(json);
    const Json written = user.toJson();
    EXPECT_EQ(written.dump(),
              R"({"id":"u1","username":"ada","email":"ada@example.com","firstName":null,"lastName":"Lovelace",)"
              R"("phoneNumber":null,"isAdmin":false,"isVerified":true,"createdAt":"2024-01-02T03:04:05.000Z",)"
              R"("updatedAt":"2024-02-03T04:05:06.007Z","lastLoginAt":null,"preferences":{"theme":"dark"},"role":3})");
    // Reading the written record must give an equal User, so the writer drops nothing the reader
    // uses.
    EXPECT_EQ(User::fromJson(written), user);
}
