// Answers too large to hold, and large answers that must not hold up the UI thread.
#include "api_fixture.h"
#include "coded_bodies.h"

#include "core/services/network_error_handler.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace core;
using namespace testsupport;

namespace {

// The longest pause between the ticks of a fast timer on the UI thread while it runs.
class TickWatch {
public:
    TickWatch()
    {
        running_.start();
        timer_.setInterval(5);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
            ++ticks_;
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestPauseMs() const { return std::max(longest_, clock_.elapsed()); }
    int ticks() const { return ticks_; }
    // No pause longer than a few frames, or, on a machine so loaded that the scheduler alone
    // keeps the thread waiting that long, than a quarter of the whole wait: reading the answer
    // on the UI thread would be one pause of most of it.
    bool stayedResponsive() const
    {
        return longestPauseMs() < std::max<qint64>(kResponsivePauseMs, running_.elapsed() / 4);
    }

private:
    static constexpr qint64 kResponsivePauseMs = 150;

    QTimer timer_;
    QElapsedTimer running_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};

// A JSON array of about the given size.
std::string jsonOfSize(std::size_t bytes) { return "[" + std::string(bytes, ' ') + "]"; }

// n devices, each with a few gangs and readings: a realistic shape for the records reader.
std::string devicesJson(int count)
{
    std::string json = "{\"devices\":[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        const std::string id = std::to_string(i);
        json += R"({"_id":"d)" + id + R"(","name":"Device )" + id +
                R"(","type":"orvane","room_id":"r1","is_connected":true,"status":{"is_connected":true,)"
                R"("gangs":[{"name":"Ceiling Light","state":"on"},{"name":"Fan","connected_to":"fan","state":"off"}],)"
                R"("sensor_data":{"temperature":21.5,"humidity":40,"air_quality":12}}})";
    }
    return json + "]}";
}

struct Framing {
    const char* name;
    bool lengthless;
};

class OversizedAnswer : public ApiTest, public ::testing::WithParamInterface<Framing> {};

TEST_P(OversizedAnswer, FailsAsAServerFaultWhileTheUiThreadKeepsRunning)
{
    signIn();
    ScriptedResponse huge = ScriptedResponse::json(200, jsonOfSize(40 * 1024 * 1024));
    huge.lengthless = GetParam().lengthless;
    server.respond("GET", "/api/devices", huge);

    TickWatch watch;
    const auto failure = failureOf(api->getDevices());

    EXPECT_EQ(textOf(failure), "Exception: Server error: the answer is larger than 32 MB");
    EXPECT_FALSE(NetworkErrorHandler::isNetworkError(failure));
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(),
              "Server error occurred. Please try again later.");
    EXPECT_TRUE(watch.stayedResponsive()) << watch.longestPauseMs() << " ms without a tick";
}

INSTANTIATE_TEST_SUITE_P(Framings, OversizedAnswer,
                         ::testing::Values(Framing{"ContentLength", false}, Framing{"UntilClosed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body coded as the server may send it, with its Content-Encoding (none for nullptr).
struct Coding {
    const char* name;
    const char* contentEncoding;
    std::string (*code)(const std::string&);
};

std::string asItIs(const std::string& body) { return body; }

ScriptedResponse codedJson(const Coding& coding, const std::string& body)
{
    ScriptedResponse response = ScriptedResponse::json(200, coding.code(body));
    if (coding.contentEncoding)
        response.headers.push_back({"Content-Encoding", coding.contentEncoding});
    return response;
}

const auto codingName = [](const auto& info) { return std::string(info.param.name); };

class CodedBomb : public ApiTest, public ::testing::WithParamInterface<Coding> {};

TEST_P(CodedBomb, FailsAsAnOversizedAnswerWhileTheUiThreadKeepsRunning)
{
    signIn();
    const ScriptedResponse bomb = codedJson(GetParam(), jsonOfSize(40 * 1024 * 1024));
    ASSERT_LT(bomb.body.size(), 1024u * 1024);
    server.respond("GET", "/api/devices", bomb);

    TickWatch watch;
    const auto failure = failureOf(api->getDevices());

    EXPECT_EQ(textOf(failure), "Exception: Server error: the answer is larger than 32 MB");
    EXPECT_TRUE(watch.stayedResponsive()) << watch.longestPauseMs() << " ms without a tick";
}

INSTANTIATE_TEST_SUITE_P(Codings, CodedBomb,
                         ::testing::Values(Coding{"gzip", "gzip", gzipped}, Coding{"brotli", "br", brotlied},
                                           Coding{"zstd", "zstd",
                                                  [](const std::string& body) { return zstded(body); }}),
                         codingName);

class LargeAnswer : public ApiTest, public ::testing::WithParamInterface<Coding> {};

TEST_P(LargeAnswer, UnderTheLimitIsReadOffTheUiThread)
{
    signIn();
    const int count = 90000;
    const std::string body = devicesJson(count);
    ASSERT_GT(body.size(), 20u * 1024 * 1024);
    ASSERT_LT(body.size(), 32u * 1024 * 1024);
    server.respond("GET", "/api/devices", codedJson(GetParam(), body));

    TickWatch watch;
    const QList<Device> devices = awaitTask(api->getDevices(), std::chrono::seconds(60));

    ASSERT_EQ(devices.size(), count);
    EXPECT_EQ(devices.last().name, qs("Device 89999"));
    EXPECT_TRUE(watch.stayedResponsive())
        << watch.longestPauseMs() << " ms without a tick, " << watch.ticks() << " ticks";
}

INSTANTIATE_TEST_SUITE_P(Codings, LargeAnswer,
                         ::testing::Values(Coding{"asSent", nullptr, asItIs}, Coding{"gzip", "gzip", gzipped}),
                         codingName);

TEST_F(ApiTest, AFailureFoundOffTheUiThreadReachesTheCaller)
{
    signIn();
    // Large and broken at the end: the format failure comes from the pool thread.
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, jsonOfSize(1024 * 1024) + ","));
    EXPECT_TRUE(isKind<FormatFailure>(failureOf(api->getDevices())));
    // Large and of the wrong shape: the reader's own refusal.
    server.respond("GET", "/api/devices",
                   ScriptedResponse::json(200, R"({"devices":")" + std::string(1024 * 1024, 'x') + "\"}"));
    EXPECT_EQ(textOf(failureOf(api->getDevices())), "Exception: Invalid response format: devices field is not a list");
}

// A unit's rooms are asked for while its large device answer is read off the UI thread: the
// requests keep their order, and the devices' own failure comes before the rooms'.
TEST_F(ApiTest, AUnitsLargeDeviceListIsReadWhileItsRoomsAreAskedFor)
{
    signIn();
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, devicesJson(2000)));
    server.respond("GET", "/api/units", ScriptedResponse::json(200, R"({"units":[{"_id":"u1"}]})"));
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[{"_id":"r1"}]})"));
    EXPECT_EQ(awaitTask(api->getDevices(qs("u1"))).size(), 2000);
    std::vector<std::string> paths;
    for (const RecordedRequest& request : server.requests())
        paths.push_back(request.target);
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/devices", "/api/units", "/api/rooms?unit_id=u1"}));
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[{"_id":"r2"}]})"));
    EXPECT_TRUE(awaitTask(api->getDevices(qs("u1"))).isEmpty());

    server.respond("GET", "/api/rooms", ScriptedResponse::json(500, "{}"));
    EXPECT_EQ(textOf(failureOf(api->getDevices(qs("u1")))), "Exception: Failed to fetch rooms");
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, devicesJson(2000) + ","));
    EXPECT_TRUE(isKind<FormatFailure>(failureOf(api->getDevices(qs("u1")))));

    const std::size_t sent = server.requestCount();
    server.respond("GET", "/api/devices", ScriptedResponse::json(500, jsonOfSize(1024 * 1024)));
    EXPECT_EQ(textOf(failureOf(api->getDevices(qs("u1")))), "Exception: Failed to load devices");
    EXPECT_EQ(server.requestCount(), sent + 1) << "a refused device list asks for no rooms";
}

} // namespace
