// What the server does with hostile or broken requests: oversized bodies however framed,
// foreign Host headers, forged log lines and connections that stall.

#include "backend_fixture.h"
#include "elapsed.h"
#include "raw_connection.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// The demo owner's credentials as JSON text, for requests sent over raw connections.
const std::string signInBody =
    json{{"email", backend::demoOwner.email}, {"password", backend::demoOwner.password}}.dump();

// The JSON-padded body of `size` bytes: a sign-in with a long unknown key.
std::string bodyOfSize(size_t size)
{
    const std::string head = R"({"email":"a@b.c","password":"xxxxxx","pad":")";
    // The result is exactly `size` bytes: head, then padding, then the two closing characters. For
    // 2 << 20 that is 2097152 bytes. size must be at least head.size() + 2, or the unsigned
    // subtraction wraps.
    return head + std::string(size - head.size() - 2, 'p') + "\"}";
}

std::string deflated(const std::string& text)
{
    // compressBound gives the worst-case output size. compress2 then lowers size to the bytes
    // actually written, and the string is trimmed to that.
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

} // namespace

class RequestLimitsTest : public BackendTest {
protected:
    // The Host value naming this server exactly as the client reaches it, with its port.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // Sends the request whole, then reads the answer.
    RawAnswer exchange(const std::string& request, const std::string& source = "127.0.0.1")
    {
        // A fresh connection per request. EXPECT rather than ASSERT lets a failed connect still
        // return, giving an answer with status 0. Half-closing after sending lets the server see
        // the whole request, and the read waits up to 5 seconds for it to close.
        RawConnection connection(port_, source);
        EXPECT_TRUE(connection.connected());
        connection.send(request);
        connection.finishSending();
        return parseAnswer(connection.receiveUntilClosed(5s));
    }

    static std::string messageOf(const RawAnswer& answer)
    {
        // Parsing without exceptions gives a discarded value on bad input. Any body that is not an
        // object therefore gives an empty message.
        const auto body = json::parse(answer.body, nullptr, false);
        return body.is_object() ? body.value("message", "") : std::string();
    }

    double termsGetMs()
    {
        return millisecondsOf([this] { EXPECT_EQ(call("GET", "/api/legal/terms").status, 200); });
    }

    // The best of five timed reads serves as the baseline, so a single slow read does not inflate
    // it.
    double bestTermsGetMs()
    {
        double best = termsGetMs();
        for (int i = 0; i < 4; ++i)
            best = std::min(best, termsGetMs());
        return best;
    }
};

TEST_F(RequestLimitsTest, BodiesOverTheLimitAreRefusedHoweverTheyAreFramed)
{
    // 2 << 20 bytes is 2 MiB, twice the limit.
    const std::string big = bodyOfSize(2 << 20);
    const std::string chunkedHeader = "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n";
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        std::string headers;
        std::string body;
        int status;
        const char* message = "The request is larger than 1 MiB";
    };
    // The 1200000-byte body is just over 1 MiB, which is 1048576 bytes, and is sent in 64-byte
    // chunks. The cases cover a signed-in route, an unknown path, a DELETE (with its own message),
    // a declared length with no body sent, and a deflated body small on the wire. Together they
    // show the limit applies to the decoded size whatever the route or framing. The last two cases
    // stay under the limit and must sign in.
    const std::vector<Case> cases = {
        {"chunked 2 MiB to sign-in", "POST", "/api/login", chunkedHeader, chunked(big, 65536), 413},
        {"chunked in small chunks", "POST", "/api/login", chunkedHeader, chunked(bodyOfSize(1200000), 64), 413},
        {"chunked to a signed-in route", "PUT", "/api/profile", chunkedHeader, chunked(big, 65536), 413},
        {"chunked to an unknown path", "POST", "/api/nowhere", chunkedHeader, chunked(big, 65536), 413},
        {"chunked delete", "DELETE", "/api/devices/dev-spare-outlet", chunkedHeader, chunked(big, 65536), 413,
         "A delete request takes no body"},
        {"a length over the limit", "POST", "/api/login",
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(big.size()) + "\r\n", "", 413},
        {"compressed, small on the wire", "POST", "/api/login", chunkedHeader + "Content-Encoding: deflate\r\n",
         chunked(deflated(big), 65536), 413},
        {"chunked under the limit", "POST", "/api/login", chunkedHeader, chunked(signInBody, 7), 200},
        {"compressed under the limit", "POST", "/api/login",
         "Content-Type: application/json\r\nContent-Encoding: deflate\r\nContent-Length: " +
             std::to_string(deflated(signInBody).size()) + "\r\n",
         deflated(signInBody), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = exchange(rawRequest(c.method, c.path, host(), c.headers, c.body));
        EXPECT_EQ(answer.status, c.status) << answer.head;
        if (c.status == 413) {
            EXPECT_EQ(messageOf(answer), c.message);
        }
        // The server goes on serving.
        EXPECT_EQ(call("GET", "/api/legal/privacy").status, 200);
    }
    // None of the refused sign-ins reached the route; the two small ones signed in.
    const auto state = json::parse(stateFileText());
    EXPECT_EQ(state["sessions"].size(), 2u);
}

TEST_F(RequestLimitsTest, ErrorAnswersWithoutATextOfTheirOwnSayWhatWentWrong)
{
    struct Case {
        const char* name;
        std::string request;
        int status;
        const char* message;
    };
    // The cases, in order: a declared length far over the limit with no body sent, an unknown
    // method, a transfer coding other than chunked, a known path with an unserved method, a path
    // of over 9000 characters, and an unknown path. Each gets a default message in a JSON body.
    const std::vector<Case> cases = {
        {"body too large", rawRequest("POST", "/api/login", host(), "Content-Length: 9999999\r\n"), 413,
         "The request is larger than 1 MiB"},
        {"unknown method", "BREW /api/legal/terms HTTP/1.1\r\nHost: " + host() + "\r\n\r\n", 400, "Bad request"},
        {"transfer coding other than chunked", rawRequest("POST", "/api/login", host(), "Transfer-Encoding: gzip\r\n"),
         400, "Bad request"},
        {"method not served", rawRequest("PATCH", "/api/profile", host()), 405, "Method not allowed"},
        {"path too long", rawRequest("GET", "/api/" + std::string(9000, 'a'), host()), 414,
         "The request path is too long"},
        {"unknown path", rawRequest("GET", "/api/nowhere", host()), 404, "Not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = exchange(c.request);
        EXPECT_EQ(answer.status, c.status) << answer.head;
        EXPECT_EQ(messageOf(answer), c.message) << answer.body;
    }
}

TEST_F(RequestLimitsTest, OnlyRequestsNamingThisServerAreServed)
{
    const std::string port = std::to_string(port_);
    struct Case {
        std::string host;
        int status;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1:" + port, 200},
        {"localhost:" + port, 200},
        {"LocalHost:" + port, 200},
        {"rebound.example:" + port, 421},
        {"127.0.0.1.rebound.example:" + port, 421},
        {"localhost.rebound.example", 421},
        {"127.0.0.1:1" + port, 421},
        {"127.0.0.1", 421},
        {"[::1]:" + port, 421},
        {"", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Host: " + c.host);
        const auto answer = exchange(rawRequest("POST", "/api/login", c.host, {}, signInBody));
        EXPECT_EQ(answer.status, c.status) << answer.head;
        // A token appears in the body only when the sign-in was served.
        EXPECT_EQ(answer.body.find("\"token\"") != std::string::npos, c.status == 200);
        if (c.status == 421) {
            EXPECT_EQ(messageOf(answer), "This server answers only to 127.0.0.1 and localhost");
        }
    }
    // Two Host headers in one request are refused with 400, even when the first names this server.
    const auto twoHosts = exchange(rawRequest("GET", "/api/legal/terms", host(), "Host: rebound.example\r\n"));
    EXPECT_EQ(twoHosts.status, 400);
}

// A screen's requests go one after another on one connection: the server does not end it after
// a handful of them, which would make every few requests wait for a new connection.
TEST_F(RequestLimitsTest, OneConnectionCarriesManyRequests)
{
    RawConnection connection(port_);
    ASSERT_TRUE(connection.connected());
    constexpr int requests = 40;
    std::string sent;
    for (int i = 0; i < requests; ++i)
        sent += "GET /api/legal/terms HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    connection.send(sent);
    connection.finishSending();
    const std::string received = connection.receiveUntilClosed(10s);
    int answered = 0;
    // Each "HTTP/1.1 200 " status line counts as one answered request, and all 40 must be there
    // before the connection closes.
    for (size_t at = received.find("HTTP/1.1 200 "); at != std::string::npos;
         at = received.find("HTTP/1.1 200 ", at + 1))
        ++answered;
    EXPECT_EQ(answered, requests);
}

TEST_F(RequestLimitsTest, WhatAPathCarriesStaysOnItsOneLogLine)
{
    struct Case {
        const char* path;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"/api/%0AGET%20/api/devices%20200", "GET /api/\\x0aGET /api/devices 200 404"},
        {"/api/x%0D%0Ay", "GET /api/x\\x0d\\x0ay 404"},
        {"/api/%1B[2Jz", "GET /api/\\x1b[2Jz 404"},
        {"/api/%5Cx0a", "GET /api/\\x5cx0a 404"},
        // Characters that turn the rest of the line around in a terminal or viewer.
        {"/api/a%E2%80%AEtxt.exe", "GET /api/a\\xe2\\x80\\xaetxt.exe 404"},
        {"/api/%E2%81%A6b%E2%81%A9%E2%80%8F", "GET /api/\\xe2\\x81\\xa6b\\xe2\\x81\\xa9\\xe2\\x80\\x8f 404"},
        {"/api/%D8%9Cc%C2%85d%E2%80%A8e", "GET /api/\\xd8\\x9cc\\xc2\\x85d\\xe2\\x80\\xa8e 404"},
        // Other text outside ASCII stays as it is.
        {"/api/caf%C3%A9%E2%80%94", "GET /api/caf\xc3\xa9\xe2\x80\x94 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The path goes out percent-encoded, and the server decodes it before it logs it.
        EXPECT_EQ(exchange(rawRequest("GET", c.path, host())).status, 404);
        const auto lines = logLines();
        ASSERT_FALSE(lines.empty());
        // The logged line is method, path and status. Control bytes, a backslash and the listed
        // direction and line-separator characters each become a \xNN escape per byte. Other UTF-8
        // text is logged as it arrived.
        EXPECT_EQ(lines.back(), c.logged);
        for (const auto& line : lines)
            EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
    }
}

// More slow clients than workers, each within its time: they wait for their requests without
// a worker, and the others are served at once.
TEST_F(RequestLimitsTest, ManySlowClientsLeaveTheWorkersToTheOthers)
{
    // Reading the options first makes the worker count and the request timeout known to the checks
    // below.
    const auto options = serverOptions();
    startServer(options);
    const size_t slowCount = 100;
    ASSERT_GT(slowCount, options.workers);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (size_t i = 0; i < slowCount; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port_));
        // Half trickle a request's headers, half stay silent.
        if (i % 2 == 0)
            slow.back()->send("GET /api/legal/terms HTTP/1.1\r\nHost: " + host() + "\r\n");
    }
    std::atomic<bool> trickling{true};
    // Every second connection gets one more byte each 100 ms, so its request never finishes but it
    // is never silent for long.
    std::thread trickler([&] {
        while (trickling) {
            for (size_t i = 0; i < slow.size(); i += 2)
                slow[i]->send("X");
            std::this_thread::sleep_for(100ms);
        }
    });

    std::vector<double> times;
    for (int i = 0; i < 20; ++i)
        times.push_back(termsGetMs());
    trickling = false;
    trickler.join();
    std::sort(times.begin(), times.end());
    // With 20 timings the index is 20 * 95 / 100 - 1 = 18, the second slowest.
    const double p95 = times[times.size() * 95 / 100 - 1];
    EXPECT_LT(p95, 1000.0) << "median " << times[times.size() / 2] << " ms";
    // Their time still runs out.
    for (auto& connection : slow)
        EXPECT_TRUE(connection->closedWithin(options.requestTimeout + 5s));
}

// A flood of sign-ins, each with real password work: that work has threads of its own, so
// the workers and the cores stay free enough for the signed-in user's other requests.
TEST_F(RequestLimitsTest, ASignInFloodLeavesTheOtherRequestsServed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's slowed hashing times the flood's own clients out; the plain build times this";
#endif
    auto options = serverOptions();
    // dataFile is reset so the demo accounts are created afresh, their passwords hashed with this
    // many iterations.
    options.passwordIterations = 600000; // a fifth of a second or so for each check
    options.dataFile.reset();            // the demo accounts made afresh, with that many rounds
    startServer(options);
    // Another account's user: the flood's sign-ins end the owner's oldest sessions.
    const std::string token = adminToken();
    ASSERT_FALSE(token.empty());

    std::atomic<bool> flooding{true};
    std::atomic<int> signedIn{0};
    std::atomic<int> turnedAway{0};
    std::vector<std::thread> flood;
    // Many more than the workers, as a script hammering the sign-in would be.
    for (int i = 0; i < 128; ++i) {
        // Each of the 128 threads has its own client and signs in for as long as the flood lasts.
        // A 503 is counted and followed by a 50 ms pause before the next try.
        flood.emplace_back([&] {
            httplib::Client client("127.0.0.1", port_);
            while (flooding) {
                const auto result = client.Post("/api/login", signInBody, "application/json");
                if (result && result->status == 200)
                    ++signedIn;
                if (result && result->status == 503) {
                    ++turnedAway;
                    std::this_thread::sleep_for(50ms);
                }
            }
        });
    }
    // Half a second lets the flood fill the password work before the timed requests begin.
    std::this_thread::sleep_for(500ms); // the flood under way

    std::vector<double> times;
    for (int i = 0; i < 20; ++i)
        times.push_back(millisecondsOf([&] { EXPECT_EQ(call("GET", "/api/admin/devices", token).status, 200); }));
    flooding = false;
    for (auto& thread : flood)
        thread.join();
    std::sort(times.begin(), times.end());
    const double p95 = times[times.size() * 95 / 100 - 1];
    EXPECT_LT(p95, 1000.0) << "median " << times[times.size() / 2] << " ms";
    // Some sign-ins must still succeed and some must be turned away, so the flood is both served
    // and limited.
    EXPECT_GT(signedIn.load(), 0) << "the flood's own sign-ins still get through";
    EXPECT_GT(turnedAway.load(), 0);
    // Those turned away were told why, and the right password still works once it is over.
    EXPECT_FALSE(ownerToken().empty());
}

TEST_F(RequestLimitsTest, APasswordWorkQueueThatIsFullTurnsTheRequestAway)
{
    auto options = serverOptions();
    options.passwordIterations = 600000; // long enough for the others to arrive meanwhile
    options.dataFile.reset();
    // One password thread and a backlog of 0 mean a sign-in is turned away while another's
    // password work is running.
    options.passwordThreads = 1;
    options.passwordBacklog = 0;
    startServer(options);
    std::vector<int> statuses(6);
    std::vector<std::string> messages(6);
    std::vector<std::thread> signIns;
    for (size_t i = 0; i < statuses.size(); ++i) {
        // i is captured by value, so each thread writes only its own slot. The vectors are read
        // only after every thread has joined.
        signIns.emplace_back([&, i] {
            const Answer answer = callRaw("POST", "/api/login", {}, signInBody);
            statuses[i] = answer.status;
            messages[i] = answer.message();
        });
    }
    for (auto& thread : signIns)
        thread.join();
    const auto count = [&](int status) { return std::count(statuses.begin(), statuses.end(), status); };
    EXPECT_GE(count(200), 1);
    EXPECT_GE(count(503), 1);
    // Every one of the six ends in either 200 or 503, with at least one of each.
    EXPECT_EQ(count(200) + count(503), long(statuses.size()));
    for (size_t i = 0; i < statuses.size(); ++i) {
        if (statuses[i] == 503) {
            EXPECT_EQ(messages[i], "The server is busy. Try again in a moment.");
        }
    }
}

TEST_F(RequestLimitsTest, StalledConnectionsAreCutOffAndDoNotHoldUpOthers)
{
    auto options = serverOptions();
    // A 300 ms limit keeps every case short; each case's ten connections must be closed within 2
    // seconds.
    options.requestTimeout = 300ms;
    startServer(options);
    const std::string start = "POST /api/login HTTP/1.1\r\nHost: " + host() + "\r\n";
    struct Case {
        const char* name;
        std::string sent;     // at once
        std::string trickled; // a byte at a time, then stalls
    };
    // The trickled cases run for seconds at 20 ms per byte. For "trickles headers", over 400 bytes
    // take more than 8 seconds. Closing within 2 seconds therefore shows the limit covers the
    // whole request, not the gap between bytes.
    const std::vector<Case> cases = {
        {"sends nothing", "", ""},
        {"stops inside the request line", "POST /api/lo", ""},
        {"never finishes the headers", start, ""},
        {"trickles headers", "", start + std::string(400, 'X')},
        {"never finishes the body", start + "Content-Length: 100\r\n\r\n{\"email\":", ""},
        {"trickles a chunked body", start + "Transfer-Encoding: chunked\r\n\r\n", chunked(std::string(60, 'x'), 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the stalled connections open, as the baseline for the timed read below.
        const double alone = bestTermsGetMs();
        std::vector<std::unique_ptr<RawConnection>> stalled;
        for (int i = 0; i < 10; ++i) {
            stalled.push_back(std::make_unique<RawConnection>(port_));
            stalled.back()->send(c.sent);
        }
        std::atomic<bool> trickling{true};
        std::thread trickler([&] {
            for (size_t at = 0; trickling && at < c.trickled.size(); ++at) {
                for (auto& connection : stalled)
                    connection->send(c.trickled.substr(at, 1));
                std::this_thread::sleep_for(20ms);
            }
        });
        // The read runs while the ten stalled connections hold open. It may be at most 1 second
        // slower than the baseline.
        const double during = termsGetMs();
        EXPECT_LT(during - alone, 1000.0) << "alone " << alone << " ms, with stalled connections " << during << " ms";
        for (auto& connection : stalled)
            EXPECT_TRUE(connection->closedWithin(2s));
        // The trickler stops only after the closes are checked. Its sends to connections the
        // server has closed just return false.
        trickling = false;
        trickler.join();
    }
}
