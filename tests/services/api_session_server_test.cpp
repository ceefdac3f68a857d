// A session token goes only to the server that issued it.
#include "api_fixture.h"

#include "core/services/default_server_url.h"
#include "core/services/network_error_handler.h"

using namespace core;
using namespace testsupport;

namespace {

class SessionServer : public ApiTest {
protected:
    static QString urlOf(const TestHttpServer& at) { return QString::fromStdString(at.baseUrl()); }

    // Signs in at the server the client points at, as the sign-in screen does.
    void signInAt(TestHttpServer& at, const char* token)
    {
        api->setBaseUrl(urlOf(at));
        at.respond("POST", "/api/login", ScriptedResponse::json(200, std::string(R"({"token":")") + token + R"("})"));
        ASSERT_TRUE(run(api->login(qs("ada@example.org"), qs("secret1"))));
    }

    static bool anyCarriesAuthorization(const TestHttpServer& at)
    {
        const auto requests = at.requests();
        return std::any_of(requests.begin(), requests.end(),
                           [](const RecordedRequest& r) { return r.header("Authorization"); });
    }

    TestHttpServer other;
};

TEST_F(SessionServer, AChangedServerUrlGetsNoTokenFromTheOldServer)
{
    signInAt(server, "token-of-a");
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));
    other.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));

    api->setBaseUrl(urlOf(other));
    EXPECT_EQ(textOf(failureOf(api->getDevices())), "Exception: No authentication token found");
    EXPECT_FALSE(run(api->isAuthenticated())) << "the user signs in again there";
    EXPECT_FALSE(anyCarriesAuthorization(other));
    EXPECT_EQ(other.requestCount(), 0u);

    // Back at the server that issued it, the session works again.
    api->setBaseUrl(urlOf(server));
    run(api->getDevices());
    EXPECT_EQ(server.requestsTo("/api/devices").back().header("Authorization"), "Bearer token-of-a");
}

TEST_F(SessionServer, SigningInAtTheNewServerReplacesTheSessionForBoth)
{
    signInAt(server, "token-of-a");
    signInAt(other, "token-of-b");
    other.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));
    run(api->getDevices());
    EXPECT_EQ(other.requestsTo("/api/devices").back().header("Authorization"), "Bearer token-of-b");

    api->setBaseUrl(urlOf(server));
    EXPECT_EQ(textOf(failureOf(api->getDevices())), "Exception: No authentication token found");
    EXPECT_TRUE(server.requestsTo("/api/devices").empty());
}

TEST_F(SessionServer, TheSameHostOnAnotherPortOrSchemeIsAnotherServer)
{
    const QString url = urlOf(server);
    EXPECT_EQ(ApiService::serverOf(url), url);
    EXPECT_EQ(ApiService::serverOf(qs("https://API.example.org/base/")), qs("https://api.example.org:443"));
    EXPECT_EQ(ApiService::serverOf(qs("https://api.example.org:443")), qs("https://api.example.org:443"));
    EXPECT_EQ(ApiService::serverOf(qs("http://user:pw@api.example.org")), qs("http://api.example.org:80"));
    EXPECT_NE(ApiService::serverOf(qs("http://api.example.org")), ApiService::serverOf(qs("https://api.example.org")));
    EXPECT_EQ(ApiService::serverOf(qs("https://")), QString());
}

TEST_F(SessionServer, TheCloudFallbackForALocalServerGetsNoTokenEither)
{
    // A stored local server that the test server stands for, reached over Wi-Fi.
    signInAt(server, "token-of-a");
    platform.connectivity.setKinds({qs("mobile")});
    ASSERT_TRUE(waitUntil([&] { return api->baseUrl() == defaultServerUrl(); }));
    // Refused before anything is sent: nothing leaves for the cloud server. The cause is the
    // lost link, and the user reads so.
    const auto failure = failureOf(api->getDevices());
    EXPECT_TRUE(NetworkErrorHandler::isNetworkError(failure)) << textOf(failure);
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(),
              "No internet connection. Please check your network settings and try again.");
    EXPECT_EQ(loadFailureTitle(NetworkErrorHandler::getUserFriendlyErrorMessage(failure), qs("Failed to load devices")),
              qs("No Internet Connection"));
    EXPECT_FALSE(run(api->isAuthenticated()));

    // With the link back, the session is the local server's again.
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));
    platform.connectivity.setKinds({qs("wifi")});
    ASSERT_TRUE(waitUntil([&] { return api->baseUrl() == urlOf(server); }));
    EXPECT_EQ(failureOf(api->getDevices()), nullptr);
}

TEST_F(SessionServer, AStoredTokenWithoutItsServerIsSentNowhere)
{
    platform.secureStore.setValue(qs("auth_token"), qs("from-before"));
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));
    EXPECT_EQ(textOf(failureOf(api->getDevices())), "Exception: No authentication token found");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SessionServer, TheLoggedServerUrlDropsTheUserNameAndPassword)
{
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    const QString withUser = qs("http://ada:hunter2@127.0.0.1:%1").arg(server.port());
    api->setBaseUrl(withUser);
    signIn();
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));
    (void)failureOf(api->getDevices());
    ASSERT_GE(log.count(), 2);
    for (const QList<QVariant>& entry : log) {
        const QString message = entry[0].value<DebugLogEntry>().message;
        EXPECT_FALSE(message.contains(qs("hunter2"))) << message.toStdString();
        EXPECT_FALSE(message.contains(qs("ada@"))) << message.toStdString();
    }
    EXPECT_EQ(log[0][0].value<DebugLogEntry>().message, qs("Base URL set to http://127.0.0.1:%1").arg(server.port()));
}

} // namespace
