// The request core of the REST client: base URL, headers, limits, transport failures.
#include "api_fixture.h"

#include "core/services/default_server_url.h"
#include "core/services/network_error_handler.h"
#include "tls_server/test_tls_server.h"

#include <QSslCertificate>
#include <QSslConfiguration>

#include <functional>
#include <optional>

using namespace core;
using namespace testsupport;

namespace {

std::size_t indexOfHeader(const RecordedRequest& request, std::string_view name)
{
    for (std::size_t i = 0; i < request.headers.size(); ++i) {
        if (request.headers[i].name == name)
            return i;
    }
    return std::string::npos;
}

class Transport : public ApiTest {};

TEST_F(Transport, SendsTheFixedHeadersInOrderThenTheBearer)
{
    signIn();
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));
    server.respond("POST", "/api/devices/d1/toggle", ScriptedResponse::json(200, "{}"));
    run(api->getDevices());
    run(api->toggleDevice(qs("d1"), qs("on")));

    for (const RecordedRequest& request : server.requests()) {
        SCOPED_TRACE(request.method);
        const std::size_t contentType = indexOfHeader(request, "Content-Type");
        const std::size_t accept = indexOfHeader(request, "Accept");
        const std::size_t origin = indexOfHeader(request, "Access-Control-Allow-Origin");
        const std::size_t bearer = indexOfHeader(request, "Authorization");
        ASSERT_NE(bearer, std::string::npos);
        EXPECT_LT(contentType, accept);
        EXPECT_LT(accept, origin);
        EXPECT_LT(origin, bearer);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + kToken);
        EXPECT_EQ(request.header("User-Agent"), "QuilvoApp/1.0");
        EXPECT_NE(request.header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
    }
}

TEST_F(Transport, DecodesTheBodyByItsCharacterSet)
{
    signIn();
    server.respond("GET", "/api/devices",
                   ScriptedResponse::text(200,
                                          "[{\"_id\":\"d1\",\"name\":\"K\xfc"
                                          "che\"}]",
                                          "application/json; charset=iso-8859-1"));
    EXPECT_EQ(run(api->getDevices())[0].name, qs("Küche"));
    server.respond("GET", "/api/devices",
                   ScriptedResponse::json(200, "[{\"_id\":\"d1\",\"name\":\"K\xc3\xbc"
                                               "che\"}]"));
    EXPECT_EQ(run(api->getDevices())[0].name, qs("Küche")) << "no charset named: UTF-8";
    // UTF-8 bytes go to the JSON reader as they came; what the decoder would mend still reads.
    const struct {
        const char* body;
        const char* name;
    } utf8Cases[] = {
        {"\xef\xbb\xbf[{\"_id\":\"d1\",\"name\":\"K\xc3\xbc"
         "che\"}]",
         "Küche"},
        {"[{\"_id\":\"d1\",\"name\":\"K\xfc"
         "che\"}]",
         "K\uFFFDche"},
    };
    for (const auto& c : utf8Cases) {
        server.respond("GET", "/api/devices", ScriptedResponse::text(200, c.body, "application/json; charset=utf-8"));
        EXPECT_EQ(run(api->getDevices())[0].name, qs(c.name)) << c.body;
    }
}

TEST_F(Transport, ARedirectIsNotFollowedAndFailsWithTheOperationsText)
{
    signIn();
    server.respond("GET", "/api/devices", ScriptedResponse::redirect(302, server.baseUrl() + "/elsewhere"));
    const auto failure = failureOf(api->getDevices());
    EXPECT_EQ(textOf(failure), "Exception: Failed to load devices");
    EXPECT_TRUE(server.requestsTo("/elsewhere").empty());
}

TEST_F(Transport, AnAnswerThatIsNotJsonIsAFormatFailure)
{
    signIn();
    server.respond("GET", "/api/devices", ScriptedResponse::text(200, "<html>gateway</html>", "text/html"));
    EXPECT_TRUE(isKind<FormatFailure>(failureOf(api->getDevices())));
}

TEST_F(Transport, NoTokenFailsBeforeAnythingIsSent)
{
    const auto failure = failureOf(api->getDevices());
    EXPECT_EQ(textOf(failure), "Exception: No authentication token found");
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(),
              "An unexpected error occurred. Please try again.");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(Transport, AnUnauthorisedAnswerKeepsTheSession)
{
    signIn();
    platform.preferences.setValue(qs("user_id"), qs("u1"));
    server.respond("GET", "/api/devices", ScriptedResponse::json(401, R"({"message":"expired"})"));
    EXPECT_EQ(textOf(failureOf(api->getDevices())), "Exception: Authentication required. Please log in again.");
    EXPECT_EQ(platform.secureStore.value(qs("auth_token")), qs(kToken));
    EXPECT_EQ(platform.preferences.value(qs("user_id")), QCborValue(qs("u1")));
}

struct Stall {
    const char* name;
    ScriptedResponse::Stall how;
};

class TimeLimit : public ApiTest, public ::testing::WithParamInterface<Stall> {
protected:
    void SetUp() override { startClient(std::chrono::milliseconds(300)); }
};

TEST_P(TimeLimit, AnAnswerNotCompleteInTimeIsATimeout)
{
    signIn();
    server.respond("GET", "/api/devices", ScriptedResponse::stalled(GetParam().how));
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);

    const auto started = std::chrono::steady_clock::now();
    const auto failure = failureOf(api->getDevices());
    const auto waited = std::chrono::steady_clock::now() - started;

    EXPECT_TRUE(isKind<TimeoutFailure>(failure));
    EXPECT_EQ(textOf(failure), "TimeoutException after 0:00:00.300000: Future not completed");
    EXPECT_GE(waited, std::chrono::milliseconds(295));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_TRUE(NetworkErrorHandler::isNetworkError(failure));
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(),
              "Request timed out. Please check your internet connection and try again.");
    QStringList messages;
    for (const auto& entry : log)
        messages.append(entry[0].value<DebugLogEntry>().message);
    const QString url = QString::fromStdString(server.baseUrl()) + qs("/api/devices");
    EXPECT_TRUE(messages.contains(qs("GET %1 (timeout: 300ms)").arg(url))) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.contains(
        qs("GET %1 timed out after 300ms: TimeoutException after 0:00:00.300000: Future not completed").arg(url)));
}

INSTANTIATE_TEST_SUITE_P(Stalls, TimeLimit,
                         ::testing::Values(Stall{"nothing_sent", ScriptedResponse::Stall::beforeHeaders},
                                           Stall{"body_unfinished", ScriptedResponse::Stall::afterHeaders}),
                         [](const ::testing::TestParamInfo<Stall>& info) { return std::string(info.param.name); });

TEST_F(TimeLimit, SignInTimesOutWithItsOwnMessage)
{
    server.respond("POST", "/api/login", ScriptedResponse::stalled());
    const auto failure = failureOf(api->login(qs("a@b.c"), qs("pw")));
    EXPECT_TRUE(isKind<TimeoutFailure>(failure));
    EXPECT_EQ(textOf(failure), "TimeoutException after 0:00:00.300000: Request timed out. Please check your internet "
                               "connection and try again.");
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(),
              "Request timed out. Please check your internet connection and try again.");
}

// A connection that cannot be made or that breaks is a socket failure; the sentence the user
// reads follows the OS error code when there is one.
struct BrokenCase {
    const char* name;
    std::function<void(ApiService&, TestHttpServer&)> arrange;
    std::optional<int> osErrorCode;
    const char* sentence;
};

void PrintTo(const BrokenCase& value, std::ostream* out) { *out << value.name; }

class BrokenConnection : public ApiTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenConnection, IsASocketFailureWithItsSentence)
{
    GetParam().arrange(*api, server);
    signIn(api->baseUrl()); // the session belongs to the server asked
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    const auto failure = failureOf(api->getDevices());
    ASSERT_TRUE(isKind<SocketFailure>(failure)) << textOf(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const SocketFailure& socket) {
        EXPECT_EQ(socket.osErrorCode(), GetParam().osErrorCode);
    }
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(), GetParam().sentence);
    bool logged = false;
    for (const auto& entry : log)
        logged = logged || entry[0].value<DebugLogEntry>().message.contains(qs("/api/devices socket error: "));
    EXPECT_TRUE(logged);
}

void answerDevicesBrokenOff(TestHttpServer& server, ScriptedResponse::Stall how)
{
    ScriptedResponse broken = ScriptedResponse::json(200, R"({"devices": [{"_id": "d1", "name": "Half an answer"}]})");
    broken.stall = how;
    server.respond("GET", "/api/devices", broken);
}

INSTANTIATE_TEST_SUITE_P(
    Transport, BrokenConnection,
    ::testing::Values(
        BrokenCase{"refused",
                   [](ApiService& api, TestHttpServer&) {
                       api.setBaseUrl(qs("http://127.0.0.1:%1").arg(TestHttpServer::closedPort()));
                   },
                   111, "Unable to connect to the server. Please check your internet connection."},
        BrokenCase{"unknownHost",
                   [](ApiService& api, TestHttpServer&) { api.setBaseUrl(qs("http://draviks-test.invalid")); }, 7,
                   "No internet connection. Please check your network settings and try again."},
        BrokenCase{"closedMidAnswer",
                   [](ApiService&, TestHttpServer& server) {
                       answerDevicesBrokenOff(server, ScriptedResponse::Stall::closeMidBody);
                   },
                   std::nullopt, "Network connection failed. Please check your internet connection and try again."},
        BrokenCase{"resetMidAnswer",
                   [](ApiService&, TestHttpServer& server) {
                       answerDevicesBrokenOff(server, ScriptedResponse::Stall::resetMidBody);
                   },
                   std::nullopt, "Network connection failed. Please check your internet connection and try again."}),
    [](const auto& info) { return std::string(info.param.name); });

// A server whose certificate or protocol is refused gets nothing, and the user reads why.
struct RefusedServer {
    const char* name;
    ServerCertificate certificate;
    bool onlyTls10;
    const char* sentence; // nullptr: the server is trusted
};

void PrintTo(const RefusedServer& value, std::ostream* out) { *out << value.name; }

class SecureConnection : public ApiTest, public ::testing::WithParamInterface<RefusedServer> {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        before_ = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before_;
        trusting.addCaCertificate(QSslCertificate(QByteArray::fromStdString(testAuthorityPem())));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(before_); }

private:
    QSslConfiguration before_;
};

TEST_P(SecureConnection, IsRefusedForItsCauseBeforeAnythingIsSent)
{
    const RefusedServer& c = GetParam();
    TestTlsServer tls(c.certificate, c.onlyTls10);
    api->setBaseUrl(QString::fromStdString(tls.baseUrl()));
    signIn(api->baseUrl());
    const auto failure = failureOf(api->getDevices());
    if (!c.sentence) {
        EXPECT_EQ(failure, nullptr) << textOf(failure);
        EXPECT_EQ(tls.requestCount(), 1u);
        return;
    }
    EXPECT_TRUE(isKind<TlsFailure>(failure)) << textOf(failure);
    EXPECT_TRUE(NetworkErrorHandler::isNetworkError(failure));
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(), c.sentence);
    EXPECT_EQ(tls.requestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, SecureConnection,
    ::testing::Values(RefusedServer{"trusted", ServerCertificate::valid, false, nullptr},
                      RefusedServer{"selfSigned", ServerCertificate::selfSigned, false,
                                    "The server's certificate is not trusted, so no secure connection was made."},
                      RefusedServer{"unknownAuthority", ServerCertificate::unknownAuthority, false,
                                    "The server's certificate is not trusted, so no secure connection was made."},
                      RefusedServer{"expired", ServerCertificate::expired, false,
                                    "The server's certificate has expired, so no secure connection was made."},
                      RefusedServer{"otherName", ServerCertificate::otherName, false,
                                    "The server's certificate is for another name, so no secure connection was made."},
                      RefusedServer{"tls10", ServerCertificate::valid, true,
                                    "The server's security protocol is too old, so no secure connection was made."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transport, TheTokenNeverReachesTheDebugLog)
{
    signIn();
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    server.respond("GET", "/api/profile", ScriptedResponse::json(500, "{}"));
    server.respond("POST", "/api/login", ScriptedResponse::json(200, std::string(R"({"token":")") + kToken + R"("})"));
    run(api->getCurrentUser());
    run(api->isAuthenticated());
    run(api->login(qs("a@b.c"), qs("pw")));
    EXPECT_TRUE(testsupport::failureOf(api->getDevices()) != nullptr);
    run(api->logout());
    ASSERT_GT(log.count(), 3);
    for (const auto& entry : log)
        EXPECT_FALSE(entry[0].value<DebugLogEntry>().message.contains(qs(kToken)));
}

// Base URL rules.

TEST_F(Transport, SetBaseUrlAddsTheSchemeAndLogsOnlyChanges)
{
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    api->setBaseUrl(qs(""));
    EXPECT_EQ(api->baseUrl(), defaultServerUrl());
    api->setBaseUrl(qs("10.0.0.5:3000"));
    EXPECT_EQ(api->baseUrl(), qs("https://10.0.0.5:3000"));
    api->setBaseUrl(qs("HTTP://x"));
    EXPECT_EQ(api->baseUrl(), qs("https://HTTP://x"));
    api->setBaseUrl(qs(" http://kept.example "));
    EXPECT_EQ(api->baseUrl(), qs("https:// http://kept.example ")) << "the text is not trimmed";
    const int entries = log.count();
    api->setBaseUrl(qs(" http://kept.example "));
    EXPECT_EQ(log.count(), entries) << "setting the current value again writes nothing";
}

TEST_F(Transport, ABaseUrlEndingInASlashGivesTwoSlashes)
{
    signIn();
    api->setBaseUrl(QString::fromStdString(server.baseUrl()) + qs("/"));
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, "[]"));
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    run(api->getDevices());
    // The URL is joined as it is; Qt's HTTP layer sends the path with the slashes merged.
    EXPECT_EQ(log[0][0].value<DebugLogEntry>().message,
              qs("GET %1//api/devices (timeout: 60s)").arg(QString::fromStdString(server.baseUrl())));
    EXPECT_EQ(onlyRequest().path, "/api/devices");
}

int serverUrlReads(const CallLog& calls) { return int(calls.count(qs("preferences.get server_url"))); }

TEST_F(Transport, FollowsConnectivityChangesAndIgnoresRepeats)
{
    // A local server that only a Wi-Fi or Ethernet link reaches. Nothing is sent to it here.
    const QString local = qs("http://192.168.7.7:8080");
    startClient(ApiService::kRequestLimit, local);
    ASSERT_TRUE(platform.connectivity.isListened());

    const int reads = serverUrlReads(platform.calls);
    platform.connectivity.setKinds({qs("mobile")});
    ASSERT_TRUE(waitUntil([&] { return api->baseUrl() == defaultServerUrl(); }));
    platform.connectivity.setKinds({qs("mobile")});
    platform.connectivity.setKinds({qs("wifi")});
    ASSERT_TRUE(waitUntil([&] { return api->baseUrl() == local; }));
    EXPECT_EQ(serverUrlReads(platform.calls), reads + 2) << "a repeated list of links is ignored";
}

TEST_F(Transport, AFailedRefreshKeepsTheBaseUrl)
{
    const QString before = api->baseUrl();
    QSignalSpy log(&DebugLogService::instance(), &DebugLogService::entryAdded);
    platform.preferences.failWith(FakeFailure{qs("io"), qs("disk gone")});
    run(api->refreshBaseUrl());
    EXPECT_EQ(api->baseUrl(), before);
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log[0][0].value<DebugLogEntry>().message,
              qs("Failed to refresh base URL: PlatformException(io, disk gone)"));
}

} // namespace
