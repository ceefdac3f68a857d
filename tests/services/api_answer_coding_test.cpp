// The answer codings the client asks for itself and decodes, and the requests that ask for them.
#include "api_fixture.h"
#include "coded_bodies.h"

#include "core/services/answer_coding.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QThreadPool>

#include <functional>
#include <utility>

using namespace core;
using namespace testsupport;

namespace {

// One device named "Coded": every DecodedAnswer case has to read back as exactly this single
// device, so a body decoded twice or not at all cannot pass.
const std::string kDevicesJson = R"({"devices":[{"_id":"c1","name":"Coded"}]})";
// A device with a long text, whose gzip states a decoded size too large to decode at once.
const std::string kPaddedDevicesJson =
    R"({"devices":[{"_id":"c1","name":"Coded","note":")" + std::string(400 * 1024, 'x') + R"("}]})";

// Many devices, so that a coded body is large enough to be decoded off the UI thread.
std::string manyDevicesJson()
{
    // Ten thousand devices, enough that the coded and broken variants below are large. Each name
    // is i * 7919 % 10007; for example, i = 2 gives 15838 - 10007 = 5831, so the names do not
    // follow the order of the ids.
    std::string json = R"({"devices":[)";
    for (int i = 0; i < 10000; ++i)
        json += (i ? "," : "") + std::string(R"({"_id":"d)") + std::to_string(i) + R"(","name":"Device )" +
                std::to_string(i * 7919 % 10007) + R"("})";
    return json + "]}";
}

// A 200 JSON answer carrying the given body unchanged. A null coding adds no Content-Encoding
// header, which is how the "none" case is sent.
ScriptedResponse coded(const char* coding, std::string body)
{
    ScriptedResponse response = ScriptedResponse::json(200, std::move(body));
    if (coding)
        response.headers.push_back({"Content-Encoding", coding});
    return response;
}

// These four headers are left for Qt to add itself. Comparing the two heads therefore checks that
// the client added none of them in a different place or form. The match is exact and
// case-sensitive.
bool isQtsOwnHeader(const std::string& name)
{
    for (const char* own : {"Host", "Connection", "Accept-Encoding", "Accept-Language"}) {
        if (name == own)
            return true;
    }
    return false;
}

// The head Qt sends for the same request when it chooses the codings itself: the client's
// headers, in their order, and Qt's own added where Qt adds them.
std::string headSentByQtAlone(const TestHttpServer& server, const RecordedRequest& sent)
{
    // A separate manager with no client settings, so the head it produces shows what Qt sends on
    // its own.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString::fromStdString(server.baseUrl() + sent.target)));
    // The client's other headers are copied in their recorded order, so any difference in order
    // shows up in the comparison.
    for (const HttpHeader& header : sent.headers) {
        if (!isQtsOwnHeader(header.name))
            request.setRawHeader(QByteArray::fromStdString(header.name), QByteArray::fromStdString(header.value));
    }
    // GET goes through the overload without data. Every other verb sends the recorded body, which
    // may be empty.
    const QByteArray verb = QByteArray::fromStdString(sent.method);
    QNetworkReply* reply = verb == "GET"
                               ? network.sendCustomRequest(request, verb)
                               : network.sendCustomRequest(request, verb, QByteArray::fromStdString(sent.body));
    // Turns a local loop until the reply finishes, so the server has recorded Qt's request before
    // it is read below.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    delete reply;
    // The last recorded request is the one Qt just sent. The client's own request must therefore
    // already be recorded before this function is called.
    return server.requests().back().head;
}

struct Operation {
    const char* name;
    std::function<QCoro::Task<>(ApiService&)> call;
};

// Lets gtest print a parameter by its name instead of dumping the bytes of the std::function.
void PrintTo(const Operation& value, std::ostream* out) { *out << value.name; }

class RequestBytes : public ApiTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(RequestBytes, AreThoseQtSendsWhenItChoosesTheCodingsItself)
{
    signIn();
    // Unscripted, every request is answered 404; only what was sent matters here.
    failureOf(GetParam().call(*api));
    const RecordedRequest sent = onlyRequest();
    EXPECT_EQ(sent.head, headSentByQtAlone(server, sent));
    // Besides matching Qt's head, the client asks for all four codings itself, in this order.
    EXPECT_EQ(sent.header("Accept-Encoding"), "zstd, br, gzip, deflate");
}

// Each entry is a different request shape: GET with and without a bearer token, POST with and
// without a body, sign-in, PUT and DELETE.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestBytes,
    ::testing::Values(Operation{"get", [](ApiService& api) { return discard(api.getDevices()); }},
                      Operation{"getWithoutBearer", [](ApiService& api) { return discard(api.getPrivacyPolicy()); }},
                      Operation{"postWithBody",
                                [](ApiService& api) { return discard(api.toggleDevice(qs("d1"), qs("on"))); }},
                      Operation{"postWithoutBody", [](ApiService& api) { return api.logout(); }},
                      Operation{"signIn", [](ApiService& api) { return discard(api.login(qs("a@b.c"), qs("pw"))); }},
                      Operation{"put",
                                [](ApiService& api) {
                                    return discard(api.updateDevice(qs("d1"), {{"name", "Lamp"}}));
                                }},
                      Operation{"delete", [](ApiService& api) { return discard(api.deleteDevice(qs("d1"))); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CodedAnswer {
    const char* name;
    const char* coding; // nullptr: no Content-Encoding
    std::string body;
};

void PrintTo(const CodedAnswer& value, std::ostream* out) { *out << value.name; }

class DecodedAnswer : public ApiTest, public ::testing::WithParamInterface<CodedAnswer> {};

// Qt hands a body over as it came when the client asked for the codings: decoded twice, or not
// at all, these would not read.
TEST_P(DecodedAnswer, ReadsAsSent)
{
    signIn();
    server.respond("GET", "/api/devices", coded(GetParam().coding, GetParam().body));
    const QList<Device> devices = run(api->getDevices());
    // Exactly one device, named "Coded", proves that the body was decoded once.
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].name, qs("Coded"));
}

// The coding name is matched case-insensitively ("GZIP"). Deflate is accepted as zlib (window 15),
// raw (-15) or even gzip framing. Identity, a missing header and an unknown coding such as
// "compress" all hand the body over as sent.
INSTANTIATE_TEST_SUITE_P(
    Codings, DecodedAnswer,
    ::testing::Values(CodedAnswer{"gzip", "gzip", gzipped(kDevicesJson)},
                      CodedAnswer{"gzipOfALargeText", "gzip", gzipped(kPaddedDevicesJson)},
                      CodedAnswer{"zstdStatingALargeSize", "zstd", zstdedWhole(kPaddedDevicesJson)},
                      CodedAnswer{"gzipInCapitals", "GZIP", gzipped(kDevicesJson)},
                      CodedAnswer{"deflateZlib", "deflate", deflated(kDevicesJson, 15)},
                      CodedAnswer{"deflateRaw", "deflate", deflated(kDevicesJson, -15)},
                      CodedAnswer{"deflateInGzip", "deflate", gzipped(kDevicesJson)},
                      CodedAnswer{"brotli", "br", brotlied(kDevicesJson)},
                      CodedAnswer{"zstd", "zstd", zstded(kDevicesJson)},
                      CodedAnswer{"identity", "identity", kDevicesJson}, CodedAnswer{"none", nullptr, kDevicesJson},
                      CodedAnswer{"unknownCodingAsSent", "compress", kDevicesJson}),
    [](const auto& info) { return std::string(info.param.name); });

// XORs 8 bytes starting a third of the way in. For a 300-byte input, that is bytes 100 to 107. The
// input needs at least 12 bytes so the loop stays in range.
std::string brokenInTheMiddle(std::string bytes)
{
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 8; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    return bytes;
}

// Truncates a stream, so the decoder runs out of input before the stream ends.
std::string firstHalf(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

class UndecodableAnswer : public ApiTest, public ::testing::WithParamInterface<CodedAnswer> {};

// As Qt's own decoding did: the body comes out empty, and fails where it is read as an empty
// answer fails.
TEST_P(UndecodableAnswer, FailsAsAnEmptyAnswer)
{
    signIn();
    // Records what an empty 200 body fails with, so the undecodable cases can be compared to that
    // exact text.
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, ""));
    const auto empty = failureOf(api->getDevices());
    ASSERT_TRUE(isKind<FormatFailure>(empty));

    server.respond("GET", "/api/devices", coded(GetParam().coding, GetParam().body));
    const auto failure = failureOf(api->getDevices());
    EXPECT_TRUE(isKind<FormatFailure>(failure)) << textOf(failure);
    EXPECT_EQ(textOf(failure), textOf(empty));

    // With status 500, the status refusal's text is what comes back, not the decoding failure.
    ScriptedResponse refused = coded(GetParam().coding, GetParam().body);
    refused.status = 500;
    server.respond("GET", "/api/devices", refused);
    EXPECT_EQ(textOf(failureOf(api->getDevices())), "Exception: Failed to load devices");
}

// Initialised before the instantiation below reads it. Both live in this translation unit and are
// initialised in order of declaration, so this line must stay above it.
const std::string kManyDevices = manyDevicesJson();

INSTANTIATE_TEST_SUITE_P(Codings, UndecodableAnswer,
                         ::testing::Values(CodedAnswer{"plainTextAsGzip", "gzip", kDevicesJson},
                                           CodedAnswer{"gzipHeadOnly", "gzip", gzipped(kDevicesJson).substr(0, 12)},
                                           CodedAnswer{"brokenGzip", "gzip", brokenInTheMiddle(gzipped(kManyDevices))},
                                           CodedAnswer{"halfAGzip", "gzip", firstHalf(gzipped(kManyDevices))},
                                           CodedAnswer{"bytesAfterTheGzip", "gzip", gzipped(kDevicesJson) + "tail"},
                                           CodedAnswer{"brokenDeflate", "deflate",
                                                       brokenInTheMiddle(deflated(kManyDevices, 15))},
                                           CodedAnswer{"plainTextAsBrotli", "br", kDevicesJson},
                                           CodedAnswer{"brokenBrotli", "br", brokenInTheMiddle(brotlied(kManyDevices))},
                                           CodedAnswer{"halfABrotli", "br", firstHalf(brotlied(kManyDevices))},
                                           CodedAnswer{"plainTextAsZstd", "zstd", kDevicesJson},
                                           CodedAnswer{"halfAZstd", "zstd", firstHalf(zstded(kManyDevices))},
                                           CodedAnswer{"bytesAfterTheZstd", "zstd", zstded(kDevicesJson) + "tail"},
                                           // 128 MB of window to decode a few bytes: refused before it is allocated.
                                           CodedAnswer{"zstdWithAHugeWindow", "zstd", zstded(kDevicesJson, 27)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps every pool thread busy until released: work handed to the pool waits, so a task
// that is ready before the release was not handed over.
class HeldPool {
public:
    // Starts one task per pool thread. Each task signals started_ and then blocks on released_.
    // The constructor returns only once all of them are running, so every thread is occupied.
    HeldPool() : threads_(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < threads_; ++i)
            QThreadPool::globalInstance()->start([this] {
                started_.release();
                released_.acquire();
            });
        started_.acquire(threads_);
    }
    // Unblocks any threads still held, so that a failing test cannot leave the global pool stuck.
    ~HeldPool() { release(); }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    // std::exchange sets threads_ to 0, so a second call, from the destructor for instance,
    // releases nothing more.
    void release() { released_.release(std::exchange(threads_, 0)); }

private:
    int threads_;
    QSemaphore started_;
    QSemaphore released_;
};

TEST(AnswerDecoding, ALargeCodedBodyIsDecodedOffTheUiThread)
{
    const std::string coded = gzipped(kManyDevices);
    // The large path in this test relies on the coded body being over 32 KiB. The assertion guards
    // that premise.
    ASSERT_GT(coded.size(), 32u * 1024);
    // The Content-Length given is the coded body's length, as a server would send it.
    const auto answer = [](const std::string& body) {
        return HttpResponse{
            200,
            {{"Content-Encoding", "gzip"}, {"Content-Length", QByteArray::number(qsizetype(body.size()))}},
            QByteArray::fromStdString(body)};
    };

    // The pool is held before any decode starts, so the large body cannot get a thread until
    // release().
    HeldPool pool;
    QCoro::Task<HttpResponse> small = decodedAnswer(answer(gzipped(kDevicesJson)));
    EXPECT_TRUE(small.isReady()) << "a small body is decoded at once, without a turn of the loop";
    QCoro::Task<HttpResponse> large = decodedAnswer(answer(coded));
    EXPECT_FALSE(large.isReady()) << "a large body waits for a pool thread";
    pool.release();
    const HttpResponse decoded = awaitTask(std::move(large));
    EXPECT_EQ(decoded.body.toStdString(), kManyDevices);
    // After decoding, the coded body's Content-Length is gone rather than left describing the
    // wrong body.
    EXPECT_EQ(decoded.header("Content-Length"), QByteArray()) << "the length given was the coded body's";
    EXPECT_EQ(awaitTask(std::move(small)).body.toStdString(), kDevicesJson);
}

} // namespace
