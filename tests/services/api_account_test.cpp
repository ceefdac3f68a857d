// Sign-in, registration, sign-out, the profile and the legal texts.
#include "api_fixture.h"

#include "core/services/network_error_handler.h"

#include <QRegularExpression>

using namespace core;
using namespace testsupport;

namespace {

const char* kProfile = R"({"profile":{"id":"u7","username":"ada","email":"ada@example.org","isAdmin":false,
    "isVerified":true,"createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-02T00:00:00.000Z","role":"electrician"}})";

// Account adds readers for the fake platform's preferences and secure store, so each test can
// check what the session code wrote; an empty optional means the key was never set or was removed.
class Account : public ApiTest {
protected:
    // Preferences come back as CBOR values, so tests compare against QCborValue of text (user_id)
    // or of an integer (user_role).
    std::optional<QCborValue> pref(const char* key) const { return platform.preferences.value(qs(key)); }
    // An empty result means no session token is kept in the secure store.
    std::optional<QString> token() const { return platform.secureStore.value(qs("auth_token")); }
};

// The password's quote is escaped in the body ("pa\"ss"), the numeric user id 42 is stored as the
// text "42", and the role text "Owner" is stored as 2.
TEST_F(Account, LoginPostsTheCredentialsWithoutABearerAndStoresTheSession)
{
    // Signing in first puts a token in place, so the missing Authorization header below shows
    // login leaves it out.
    signIn(); // a stored token must not be sent with a sign-in
    server.respond("POST", "/api/login",
                   ScriptedResponse::json(200, R"({"token":"new-token","user":{"id":42,"role":"Owner"}})"));
    EXPECT_TRUE(run(api->login(qs("ada@example.org"), qs("pa\"ss"))));

    const RecordedRequest request = onlyRequest();
    EXPECT_EQ(request.body, R"({"email":"ada@example.org","password":"pa\"ss"})");
    EXPECT_FALSE(request.header("Authorization"));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(token(), qs("new-token"));
    EXPECT_EQ(pref("user_id"), QCborValue(qs("42")));
    EXPECT_EQ(pref("user_role"), QCborValue(2));
}

// RoleCase pairs one login answer with the outcome expected from it. stored is the expected
// "user_role" preference, nullopt for none. asksProfile says whether login must follow up with GET
// /api/profile.
struct RoleCase {
    const char* name;
    const char* role; // JSON of the answer's user "role", nullptr for none
    std::optional<qint64> stored;
    bool asksProfile;
};

class SignInRole : public Account, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(SignInRole, StoresTheRoleOrAsksTheProfile)
{
    const RoleCase& c = GetParam();
    // With a role the user is {"_id":"u7","role":<role>}; for example role "3" gives
    // {"_id":"u7","role":3}. Without one it is {"id":null,"_id":"u7"}, which checks that a null
    // "id" still lets the id come from "_id".
    const std::string user =
        c.role ? std::string(R"({"_id":"u7","role":)") + c.role + "}" : R"({"id":null,"_id":"u7"})";
    server.respond("POST", "/api/login", ScriptedResponse::json(200, R"({"token":"t","user":)" + user + "}"));
    server.respond("GET", "/api/profile", ScriptedResponse::json(200, kProfile));

    EXPECT_TRUE(run(api->login(qs("a@b.c"), qs("pw"))));
    // Every case stores "u7", so the id is read from "_id".
    EXPECT_EQ(pref("user_id"), QCborValue(qs("u7")));
    const auto role = pref("user_role");
    // Turns the stored preference into an integer, or nullopt when absent, so it compares with the
    // expected value.
    EXPECT_EQ(role ? std::optional<qint64>(role->toInteger()) : std::nullopt, c.stored);
    // The profile is asked exactly once in the asksProfile cases and never otherwise.
    EXPECT_EQ(server.requestsTo("/api/profile").size(), c.asksProfile ? 1u : 0u);
    if (c.asksProfile) {
        // The follow-up lookup already carries the token "t" from the login answer just received.
        EXPECT_EQ(server.requestsTo("/api/profile")[0].header("Authorization"), "Bearer t");
    }
}

// The integer 3 is kept as it is. The texts map as follows: "Owner" to 2, "ADMIN" to 3,
// "electrician" to 1, and the digit text "4" to 4. An unknown word, a null role or a missing role
// stores 1 and triggers the profile lookup.
INSTANTIATE_TEST_SUITE_P(
    Roles, SignInRole,
    ::testing::Values(RoleCase{"integer", "3", 3, false}, RoleCase{"owner_text", R"("Owner")", 2, false},
                      RoleCase{"admin_text", R"("ADMIN")", 3, false},
                      RoleCase{"electrician_text", R"("electrician")", 1, false},
                      RoleCase{"digit_text", R"("4")", 4, false}, RoleCase{"other_word", R"("wizard")", 1, true},
                      RoleCase{"null_role", "null", 1, true}, RoleCase{"no_role", nullptr, 1, true}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

// An answer with only a token replaces the token but leaves the earlier user_id "old" and
// user_role 3 as they were.
TEST_F(Account, LoginWithoutAUserStoresOnlyTheTokenAndKeepsEarlierEntries)
{
    platform.preferences.setValue(qs("user_id"), qs("old"));
    platform.preferences.setValue(qs("user_role"), 3);
    server.respond("POST", "/api/login", ScriptedResponse::json(200, R"({"token":"fresh"})"));
    EXPECT_TRUE(run(api->login(qs("a@b.c"), qs("pw"))));
    EXPECT_EQ(token(), qs("fresh"));
    EXPECT_EQ(pref("user_id"), QCborValue(qs("old")));
    EXPECT_EQ(pref("user_role"), QCborValue(3));
}

// A refused login's status and body, the failure text it must give, and whether that failure is a
// ServerMessageFailure carrying the server's own message.
struct RefusedLogin {
    int status;
    const char* body;
    const char* text;
    bool serversOwnWords = false; // shown to the user as it stands
};

class LoginRefusal : public Account, public ::testing::WithParamInterface<RefusedLogin> {};

// Besides its text, every refusal leaves no token and logs "Unexpected error during login: "
// followed by the same text.
TEST_P(LoginRefusal, FailsWithItsTextAndStoresNothing)
{
    server.respond("POST", "/api/login", ScriptedResponse::json(GetParam().status, GetParam().body));
    // The spy is attached before the call so the entry written during the failed login is caught.
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    const auto failure = failureOf(api->login(qs("a@b.c"), qs("pw")));
    EXPECT_EQ(textOf(failure), GetParam().text);
    EXPECT_EQ(isKind<ServerMessageFailure>(failure), GetParam().serversOwnWords);
    EXPECT_FALSE(token());
    ASSERT_GE(log.count(), 1);
    EXPECT_EQ(log.last()[0].value<DebugLogEntry>().message,
              qs("Unexpected error during login: ") + QString::fromStdString(textOf(failure)));
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, LoginRefusal,
    ::testing::Values(RefusedLogin{401, "{}", "Exception: Incorrect email or password"},
                      RefusedLogin{403, "{}", "Exception: Incorrect email or password"},
                      RefusedLogin{201, R"({"token":"t"})", "Exception: Server error: 201"},
                      RefusedLogin{500, "oops", "Exception: Server error: 500"},
                      // Locked out for too many tries: the server's message says for how long.
                      RefusedLogin{429, R"({"message":"Too many failed sign-ins. Try again in 30 seconds."})",
                                   "Exception: Too many failed sign-ins. Try again in 30 seconds.", true},
                      RefusedLogin{429, R"({"message":"Wait\u0007\n 5 s\u202e"})", "Exception: Wait 5 s", true},
                      RefusedLogin{429, R"({"message":" "})", "Exception: Server error: 429"},
                      RefusedLogin{429, R"({"message":7})", "Exception: Server error: 429"},
                      RefusedLogin{429, "busy", "Exception: Server error: 429"}));

// A 200 answer with the token missing or not a string fails as a TypeFailure. Neither the token
// nor the user id is stored.
TEST_F(Account, LoginAnswerWithoutATextTokenIsATypeFailure)
{
    server.respond("POST", "/api/login", ScriptedResponse::json(200, R"({"user":{"id":"u1"}})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->login(qs("a@b.c"), qs("pw")))));
    server.respond("POST", "/api/login", ScriptedResponse::json(200, R"({"token":5})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->login(qs("a@b.c"), qs("pw")))));
    EXPECT_FALSE(token());
    EXPECT_FALSE(pref("user_id"));
}

// Registration sends name, email and password plus fixed defaults for the other fields. The
// username is the lowercased name with each space turned into an underscore, so the two spaces in
// the name give two underscores.
TEST_F(Account, RegisterSendsTheFullBodyAndStoresTokenAndId)
{
    server.respond("POST", "/api/register",
                   ScriptedResponse::json(201, R"({"token":"reg","user":{"id":"n1","role":3}})"));
    // 201 is success for registration, while login treats 201 as refused.
    EXPECT_TRUE(run(api->registerUser(qs("Ada  Lovelace"), qs("ada@example.org"), qs("pw"))));
    const RecordedRequest request = onlyRequest();
    EXPECT_EQ(request.body,
              R"({"name":"Ada  Lovelace","email":"ada@example.org","password":"pw","username":"ada__lovelace",)"
              R"("mobile":"","role":0,"type":0,"admin_status":0,"gender":"","country_code":"","email_unsubscribe":0})");
    EXPECT_FALSE(request.header("Authorization"));
    EXPECT_EQ(token(), qs("reg"));
    EXPECT_EQ(pref("user_id"), QCborValue(qs("n1")));
    // The role 3 in the answer is ignored.
    EXPECT_FALSE(pref("user_role")) << "registration stores no role";
}

// Registration has its own text per status. A 200 is also a failure here even though it carries a
// token, and no token is kept after any of them.
TEST_F(Account, RegisterRefusals)
{
    const std::pair<int, const char*> cases[] = {
        {400, "Exception: Invalid registration data. Please check your information."},
        {409, "Exception: Email already exists. Please use a different email."},
        {200, "Exception: Registration failed. Please try again."},
        {500, "Exception: Registration failed. Please try again."},
    };
    for (const auto& [status, text] : cases) {
        server.respond("POST", "/api/register", ScriptedResponse::json(status, R"({"token":"t"})"));
        EXPECT_EQ(textOf(failureOf(api->registerUser(qs("A"), qs("a@b.c"), qs("pw")))), text) << status;
    }
    EXPECT_FALSE(token());
}

// Logout posts an empty body with the bearer token and clears the session even though the server
// answers 500.
TEST_F(Account, LogoutTellsTheServerAndRemovesTheSessionWhateverItAnswers)
{
    signIn();
    platform.preferences.setValue(qs("user_id"), qs("u1"));
    platform.preferences.setValue(qs("user_role"), 2);
    server.respond("POST", "/auth/logout", ScriptedResponse::json(500, "broken"));
    // The call log is cleared so only logout's own removals are matched below.
    platform.calls.clear();
    run(api->logout());

    const RecordedRequest request = onlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(request.body, "");
    EXPECT_FALSE(token());
    EXPECT_FALSE(pref("user_id"));
    EXPECT_FALSE(pref("user_role"));
    // Only delete and remove entries are picked from the call log. Both secure-store keys are
    // deleted first, then both preferences are removed, in this order.
    const QStringList removals = platform.calls.filter(QRegularExpression(qs("delete|remove")));
    EXPECT_EQ(removals, (QStringList{"secure_store.delete auth_token", "secure_store.delete auth_token_server",
                                     "preferences.remove user_id", "preferences.remove user_role"}));
}

// With no token nothing is sent, yet the stored user id is still removed.
TEST_F(Account, LogoutWithoutATokenSendsNothing)
{
    platform.preferences.setValue(qs("user_id"), qs("u1"));
    run(api->logout());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(pref("user_id"));
}

// Logout reports no failure in either case: first when the server cannot be reached, then when the
// secure store fails.
TEST_F(Account, LogoutNeverFails)
{
    signIn();
    // The base URL points at the port TestHttpServer::closedPort gives, so the sign-out request
    // cannot connect.
    api->setBaseUrl(qs("http://127.0.0.1:%1").arg(TestHttpServer::closedPort()));
    EXPECT_EQ(failureOf(api->logout()), nullptr);
    EXPECT_FALSE(token());
    platform.secureStore.failWith(FakeFailure{qs("locked"), qs("keyring locked")});
    EXPECT_EQ(failureOf(api->logout()), nullptr);
}

// A readable profile becomes a User with id "u7" and role 1. A null profile, or one with only an
// "id", gives nullopt rather than a failure.
TEST_F(Account, CurrentUserReadsTheProfile)
{
    signIn();
    server.respond("GET", "/api/profile", ScriptedResponse::json(200, kProfile));
    const std::optional<User> user = run(api->getCurrentUser());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, qs("u7"));
    EXPECT_EQ(user->role, 1);

    server.respond("GET", "/api/profile", ScriptedResponse::json(200, R"({"profile":null})"));
    EXPECT_EQ(run(api->getCurrentUser()), std::nullopt);
    server.respond("GET", "/api/profile", ScriptedResponse::json(200, R"({"profile":{"id":"x"}})"));
    EXPECT_EQ(run(api->getCurrentUser()), std::nullopt) << "a profile that does not read gives nothing";
}

// A 500 gives nullopt but keeps the token. A 401 gives nullopt and clears both the token and
// user_id, after which nothing more is sent.
TEST_F(Account, CurrentUserAnswered401ClearsTheSessionAnd500KeepsIt)
{
    signIn();
    platform.preferences.setValue(qs("user_id"), qs("u1"));
    server.respond("GET", "/api/profile", ScriptedResponse::json(500, "{}"));
    EXPECT_EQ(run(api->getCurrentUser()), std::nullopt);
    EXPECT_TRUE(token());

    server.respond("GET", "/api/profile", ScriptedResponse::json(401, "{}"));
    EXPECT_EQ(run(api->getCurrentUser()), std::nullopt);
    EXPECT_FALSE(token());
    EXPECT_FALSE(pref("user_id"));

    // The count is taken first so the third call is shown to send no request.
    const std::size_t sent = server.requestCount();
    EXPECT_EQ(run(api->getCurrentUser()), std::nullopt);
    EXPECT_EQ(server.requestCount(), sent) << "without a token nothing is asked";
}

// The "profile" object is returned as it stands, and a 201 answer without one gives nullopt. A
// profile that is not an object, or a body that is not an object, is a TypeFailure. 404 and 401
// have fixed texts, and the 401 here keeps the token.
TEST_F(Account, UserProfileGivesTheProfileObject)
{
    signIn();
    server.respond("GET", "/api/profile", ScriptedResponse::json(200, R"({"profile":{"first_name":"Ada"}})"));
    EXPECT_EQ(run(api->getUserProfile()), nlohmann::ordered_json::parse(R"({"first_name":"Ada"})"));
    server.respond("GET", "/api/profile", ScriptedResponse::json(201, R"({"other":1})"));
    EXPECT_EQ(run(api->getUserProfile()), std::nullopt);
    server.respond("GET", "/api/profile", ScriptedResponse::json(200, R"({"profile":"Ada"})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getUserProfile())));
    server.respond("GET", "/api/profile", ScriptedResponse::json(200, R"([])"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getUserProfile())));
    server.respond("GET", "/api/profile", ScriptedResponse::json(404, "{}"));
    EXPECT_EQ(textOf(failureOf(api->getUserProfile())), "Exception: Failed to load profile");
    server.respond("GET", "/api/profile", ScriptedResponse::json(401, "{}"));
    EXPECT_EQ(textOf(failureOf(api->getUserProfile())), "Exception: Authentication required. Please log in again.");
    EXPECT_TRUE(token()) << "only the current-user lookup clears the session";
}

// The body keeps the caller's key order, last_name before first_name, as ordered_json preserves
// it.
TEST_F(Account, UpdateProfileSendsTheObjectUnchanged)
{
    signIn();
    server.respond("PUT", "/api/profile", ScriptedResponse::empty(200));
    EXPECT_TRUE(run(api->updateUserProfile(nlohmann::ordered_json::parse(R"({"last_name":"L","first_name":"A"})"))));
    EXPECT_EQ(onlyRequest().body, R"({"last_name":"L","first_name":"A"})");
}

// No sign-in happens here, so both legal texts are fetched with no token. Their failures name the
// status, and a non-object body is a TypeFailure.
TEST_F(Account, LegalTextsNeedNoSession)
{
    server.respond("GET", "/api/legal/privacy", ScriptedResponse::json(200, R"({"title":"Privacy"})"));
    server.respond("GET", "/api/legal/terms", ScriptedResponse::json(200, R"({"title":"Terms"})"));
    EXPECT_EQ(run(api->getPrivacyPolicy())["title"], "Privacy");
    EXPECT_EQ(run(api->getTermsOfService())["title"], "Terms");
    for (const RecordedRequest& request : server.requests())
        EXPECT_FALSE(request.header("Authorization"));

    server.respond("GET", "/api/legal/privacy", ScriptedResponse::json(404, "{}"));
    EXPECT_EQ(textOf(failureOf(api->getPrivacyPolicy())), "Exception: Failed to load privacy policy: 404");
    server.respond("GET", "/api/legal/terms", ScriptedResponse::json(503, "{}"));
    EXPECT_EQ(textOf(failureOf(api->getTermsOfService())), "Exception: Failed to load terms of service: 503");
    server.respond("GET", "/api/legal/terms", ScriptedResponse::json(200, "[1]"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getTermsOfService())));
}

// Each isAuthenticated call logs one entry, "No token" or "Token found". Role and id come from the
// stored preferences and are nullopt until set.
TEST_F(Account, StoredSessionReads)
{
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    EXPECT_FALSE(run(api->isAuthenticated()));
    signIn();
    EXPECT_TRUE(run(api->isAuthenticated()));
    // Exactly two entries, so signIn between the two checks adds no log entry.
    ASSERT_EQ(log.count(), 2);
    EXPECT_EQ(log[0][0].value<DebugLogEntry>().message, qs("Authentication check: No token"));
    EXPECT_EQ(log[1][0].value<DebugLogEntry>().message, qs("Authentication check: Token found"));

    EXPECT_EQ(run(api->getUserRole()), std::nullopt);
    EXPECT_EQ(run(api->getUserId()), std::nullopt);
    platform.preferences.setValue(qs("user_role"), 3);
    platform.preferences.setValue(qs("user_id"), qs("u9"));
    EXPECT_EQ(run(api->getUserRole()), 3);
    EXPECT_EQ(run(api->getUserId()), qs("u9"));
}

} // namespace

namespace {

// The code the fake secure store fails with, and the text the login failure must then carry.
struct UnkeptSessionCase {
    const char* name;
    const char* storeCode;
    const char* expected;
};

class UnkeptSession : public Account, public ::testing::WithParamInterface<UnkeptSessionCase> {};

// When the fresh token cannot be kept, login fails, still signs that token out on the server with
// "Bearer fresh", and leaves no user_id.
TEST_P(UnkeptSession, ASessionTheStoreCannotKeepIsSignedOutOnTheServer)
{
    server.respond("POST", "/api/login",
                   ScriptedResponse::json(200, R"({"token":"fresh","user":{"id":"u1","role":2}})"));
    server.respond("POST", "/auth/logout", ScriptedResponse::json(200, "{}"));
    // Every secure-store write now fails, so saving the token fails after the server has already
    // accepted the sign-in.
    platform.secureStore.failWith(FakeFailure{qs(GetParam().storeCode), qs("no way")});

    const auto failure = failureOf(api->login(qs("a@b.c"), qs("secret1")));

    EXPECT_EQ(textOf(failure), GetParam().expected);
    const auto signOuts = server.requestsTo("/auth/logout");
    ASSERT_EQ(signOuts.size(), 1u);
    EXPECT_EQ(signOuts[0].header("Authorization"), "Bearer fresh");
    EXPECT_FALSE(pref("user_id"));
}

// "secure-store-unavailable" gives the text asking the user to start a secret service. Any other
// code, such as "io", shows as PlatformException(code, message).
INSTANTIATE_TEST_SUITE_P(
    StoreFailures, UnkeptSession,
    ::testing::Values(UnkeptSessionCase{"NoSecretService", "secure-store-unavailable",
                                        "The system's secure storage is not available, so you cannot stay signed in. "
                                        "It is provided by GNOME Keyring or another Secret Service: start one, then "
                                        "sign in again."},
                      UnkeptSessionCase{"OtherFailure", "io", "PlatformException(io, no way)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
