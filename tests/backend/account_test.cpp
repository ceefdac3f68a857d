// Sign-in, registration, the profile and the legal texts.

#include "backend_fixture.h"

using nlohmann::json;

class AccountTest : public BackendTest {};

TEST_F(AccountTest, EachDemoAccountSignsInWithItsRole)
{
    // Each demo account signs in and gets its own id and role back.
    for (const auto& account : {backend::demoOwner, backend::demoAdmin, backend::demoElectrician}) {
        const auto answer =
            call("POST", "/api/login", {}, json{{"email", account.email}, {"password", account.password}});
        ASSERT_EQ(answer.status, 200) << account.email;
        EXPECT_TRUE(answer.json["token"].is_string());
        EXPECT_EQ(answer.json["user"]["id"], account.id);
        EXPECT_EQ(answer.json["user"]["role"], account.role);
    }
}

TEST_F(AccountTest, TheAddressIsMatchedWithoutCaseOrSurroundingBlanks)
{
    // The address is trimmed of the blanks around it and compared without regard to case.
    const auto answer = call("POST", "/api/login", {},
                             json{{"email", "  Owner@Draviks.TEST "}, {"password", backend::demoOwner.password}});
    EXPECT_EQ(answer.status, 200);
}

TEST_F(AccountTest, WrongCredentialsAnswer401WithOneMessage)
{
    // A wrong password, an unknown address, and a password with one trailing blank all get the
    // same 401 and message. Unlike the address, the password is not trimmed.
    for (const auto& [email, password] : std::vector<std::pair<std::string, std::string>>{
             {backend::demoOwner.email, "wrong-password"},
             {"nobody@draviks.test", backend::demoOwner.password},
             {backend::demoOwner.email, std::string(backend::demoOwner.password) + " "}}) {
        const auto answer = call("POST", "/api/login", {}, json{{"email", email}, {"password", password}});
        EXPECT_EQ(answer.status, 401) << email;
        EXPECT_EQ(answer.message(), "Incorrect email or password");
    }
}

TEST_F(AccountTest, BadSignInBodiesAnswer400WithAMessage)
{
    // The refused bodies are: not JSON, a JSON array, an empty object, a number where the address
    // should be, a missing password, and an unexpected extra key. Each must give 400 with a
    // message that is not empty.
    for (const std::string& body :
         {std::string("not json"), std::string("[]"), std::string("{}"), json{{"email", 5}, {"password", "x"}}.dump(),
          json{{"email", "a@b"}}.dump(), json{{"email", "a@b"}, {"password", "secret"}, {"extra", 1}}.dump()}) {
        const auto answer = callRaw("POST", "/api/login", "", body);
        EXPECT_EQ(answer.status, 400) << body;
        EXPECT_FALSE(answer.message().empty()) << body;
    }
}

TEST_F(AccountTest, RegistrationMakesAnOwnerWhateverRoleIsAskedFor)
{
    // The role, type and admin_status asked for here are ignored.
    const json body = {{"name", "New  User"},
                       {"email", "New@Example.test"},
                       {"password", "secret"},
                       {"username", "new__user"},
                       {"mobile", ""},
                       {"role", 3},
                       {"type", 0},
                       {"admin_status", 0},
                       {"gender", ""},
                       {"country_code", ""},
                       {"email_unsubscribe", 0}};
    const auto answer = call("POST", "/api/register", {}, body);
    ASSERT_EQ(answer.status, 201) << answer.body;
    EXPECT_TRUE(answer.json["user"]["id"].is_string());
    const auto token = answer.json["token"].get<std::string>();
    const auto profile = call("GET", "/api/profile", token).json["profile"];
    // Role 2 is the role the owner profile shows elsewhere in these tests, so registration
    // produces an owner whatever was asked for.
    EXPECT_EQ(profile["role"], 2);
    EXPECT_EQ(profile["isAdmin"], false);
    // The stored address is lower-cased.
    EXPECT_EQ(profile["email"], "new@example.test");
    // The username is stored as sent, with its doubled underscore.
    EXPECT_EQ(profile["username"], "new__user");
    EXPECT_EQ(call("GET", "/api/admin/users", token).status, 403);
    // The new account can sign in at once with its lower-cased address.
    EXPECT_EQ(signIn("new@example.test", "secret").size(), 64u);
}

TEST_F(AccountTest, RefusedRegistrationsCreateNoAccount)
{
    struct Case {
        json body;
        int status;
    };
    // The cases are: a taken address that differs only in case, which gives 409; a five-character
    // password, which gives 400 (six characters are accepted elsewhere); a blank name; an address
    // with no @; and no name at all.
    const std::vector<Case> cases = {
        {{{"name", "Twin"}, {"email", "OWNER@draviks.test"}, {"password", "secret"}}, 409},
        {{{"name", "Short"}, {"email", "short@example.test"}, {"password", "12345"}}, 400},
        {{{"name", " "}, {"email", "blank@example.test"}, {"password", "secret"}}, 400},
        {{{"name", "No at"}, {"email", "no-at.example.test"}, {"password", "secret"}}, 400},
        {{{"email", "nameless@example.test"}, {"password", "secret"}}, 400},
    };
    const auto admin = adminToken();
    const auto usersBefore = call("GET", "/api/admin/users", admin).json["total"];
    for (const auto& c : cases) {
        const auto answer = call("POST", "/api/register", {}, c.body);
        EXPECT_EQ(answer.status, c.status) << c.body.dump();
        EXPECT_FALSE(answer.message().empty());
    }
    // The user total does not change, so no refused case created an account.
    EXPECT_EQ(call("GET", "/api/admin/users", admin).json["total"], usersBefore);
    // The duplicate-address case must not have replaced the demo owner's password with its own.
    EXPECT_EQ(call("POST", "/api/login", {}, json{{"email", backend::demoOwner.email}, {"password", "secret"}}).status,
              401);
}

TEST_F(AccountTest, TheProfileCarriesTheUserRecordAndTheScreensKeys)
{
    const auto answer = call("GET", "/api/profile", ownerToken());
    ASSERT_EQ(answer.status, 200);
    const auto& profile = answer.json["profile"];
    for (const char* key : {"id", "username", "email"})
        EXPECT_TRUE(profile[key].is_string()) << key;
    for (const char* key : {"isAdmin", "isVerified"})
        EXPECT_TRUE(profile[key].is_boolean()) << key;
    for (const char* key : {"createdAt", "updatedAt"})
        EXPECT_TRUE(backend::parseIso(profile[key].get<std::string>())) << key;
    EXPECT_EQ(profile["role"], 2);
    EXPECT_EQ(profile["name"], backend::demoOwner.name);
    EXPECT_EQ(profile["smart_home_platforms"]["google_home"]["connected"], true);
    // The password field is never part of the profile.
    EXPECT_FALSE(profile.contains("password"));
}

TEST_F(AccountTest, AProfileUpdateChangesOnlyTheGivenFields)
{
    const auto token = ownerToken();
    const auto before = call("GET", "/api/profile", token).json["profile"];
    // The value is stored trimmed, and the fields not sent keep their values.
    const auto answer = call("PUT", "/api/profile", token, json{{"mobile", " 555-0100 "}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    const auto after = call("GET", "/api/profile", token).json["profile"];
    EXPECT_EQ(after["mobile"], "555-0100");
    EXPECT_EQ(after["name"], before["name"]);
    EXPECT_EQ(after["email"], before["email"]);
}

TEST_F(AccountTest, RefusedProfileUpdatesChangeNothing)
{
    newOwner("taken@example.test");
    const auto token = ownerToken();
    const auto before = call("GET", "/api/profile", token).json["profile"];
    struct Case {
        json body;
        int status;
    };
    // Most cases pair a valid name change with one bad field. The profile staying the same
    // afterwards shows a request is refused as a whole, never applied in part. A new password
    // needs the correct old_password, and a new password that is too short is refused even when
    // old_password is right.
    const std::vector<Case> cases = {
        {{{"name", "Renamed"}, {"email", "taken@example.test"}}, 409},
        {{{"name", "Renamed"}, {"nickname", "x"}}, 400},
        {{{"name", ""}}, 400},
        {{{"name", "Renamed"}, {"password", "new-secret"}, {"old_password", "wrong"}}, 400},
        {{{"name", "Renamed"}, {"password", "new-secret"}}, 400},
        {{{"password", "12"}, {"old_password", backend::demoOwner.password}}, 400},
    };
    for (const auto& c : cases) {
        const auto answer = call("PUT", "/api/profile", token, c.body);
        EXPECT_EQ(answer.status, c.status) << c.body.dump();
    }
    EXPECT_EQ(call("GET", "/api/profile", token).json["profile"], before);
    // The original password still works after all the refused attempts.
    EXPECT_EQ(signIn(backend::demoOwner.email, backend::demoOwner.password).size(), 64u);
}

TEST_F(AccountTest, ChangingThePasswordEndsTheOtherSignIns)
{
    const auto current = ownerToken();
    const auto other = ownerToken();
    const auto answer = call("PUT", "/api/profile", current,
                             json{{"old_password", backend::demoOwner.password}, {"password", "brand-new-1"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    // The session that changed the password stays valid.
    EXPECT_EQ(call("GET", "/api/profile", current).status, 200);
    // The owner's other session ends.
    EXPECT_EQ(call("GET", "/api/profile", other).status, 401);
    // The old password no longer signs in.
    EXPECT_EQ(call("POST", "/api/login", {},
                   json{{"email", backend::demoOwner.email}, {"password", backend::demoOwner.password}})
                  .status,
              401);
    EXPECT_EQ(signIn(backend::demoOwner.email, "brand-new-1").size(), 64u);
}

TEST_F(AccountTest, LegalTextsArePublic)
{
    // The call carries no token, so these texts are readable without signing in.
    for (const char* path : {"/api/legal/privacy", "/api/legal/terms"}) {
        const auto answer = call("GET", path);
        ASSERT_EQ(answer.status, 200) << path;
        for (const char* key : {"title", "version", "last_updated"})
            EXPECT_TRUE(answer.json[key].is_string()) << path << " " << key;
        ASSERT_FALSE(answer.json["content"].empty());
        for (const auto& entry : answer.json["content"]) {
            EXPECT_TRUE(entry["section"].is_string());
            EXPECT_TRUE(entry["text"].is_string());
        }
    }
}
