#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpHeader {
    std::string name;
    std::string value;
};

// One request as it arrived on the wire; headers keep their order and spelling.
struct RecordedRequest {
    std::string method;
    std::string target; // path and query as sent
    std::string path;   // target up to "?"
    std::string query;  // raw text after "?", empty when there is none
    bool hasQuery = false;
    std::vector<HttpHeader> headers;
    std::string body;
    std::string head; // the request line and headers byte for byte, up to the blank line

    // First header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    // The query's items, percent-decoded ("+" is a space).
    std::map<std::string, std::string> queryItems() const;
};

// What the server answers to one request.
struct ScriptedResponse {
    enum class Stall {
        none,
        beforeHeaders,   // nothing is sent until the server stops
        afterHeaders,    // the status line, headers and part of the body, then nothing more
        closeMidBody,    // the status line, headers and part of the body, then the connection closes
        resetMidBody,    // the status line, headers and part of the body, then the connection is reset
        resetUnanswered, // the request is read whole, then the connection is reset with nothing sent
    };

    int status = 200;
    std::vector<HttpHeader> headers;
    std::string body; // Content-Length is added from it
    Stall stall = Stall::none;
    // No Content-Length: the body ends where the server closes the connection.
    bool lengthless = false;

    static ScriptedResponse json(int status, std::string body);
    static ScriptedResponse text(int status, std::string body, std::string contentType = "text/plain");
    static ScriptedResponse empty(int status);
    static ScriptedResponse redirect(int status, std::string location);
    static ScriptedResponse stalled(Stall how = Stall::beforeHeaders);
};

// A scriptable HTTP/1.1 server on 127.0.0.1 at a free port, serving on its own threads so
// that a client on the UI thread can be awaited against it. Every request is recorded
// before it is answered. Unscripted requests get 404 with an empty JSON object.
class TestHttpServer {
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // The answer for a method and a path (without query). A later script replaces an earlier one.
    void respond(const std::string& method, const std::string& path, ScriptedResponse response);
    void respond(const std::string& method, const std::string& path, Handler handler);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // The requests for one path, in arrival order.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;

    // A 127.0.0.1 port on which nothing listens (bound for a moment and released).
    static std::uint16_t closedPort();

private:
    void acceptLoop();
    void serve(int socket);
    ScriptedResponse answerFor(const RecordedRequest& request);
    void waitUntilStopped();

    int listener_ = -1;
    int wake_[2] = {-1, -1}; // a pipe that ends the accept loop's wait at once
    std::uint16_t port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Handler> scripts_; // "METHOD path"
    std::vector<RecordedRequest> requests_;
    std::vector<std::thread> connections_;
};

// Holds back the answers of the handlers it makes until they are released: the request has
// reached the server and is recorded, but the client waits, so a test can act while it is
// out. The gate releases everything when it goes away.
class AnswerGate {
public:
    AnswerGate();
    ~AnswerGate();
    AnswerGate(const AnswerGate&) = delete;
    AnswerGate& operator=(const AnswerGate&) = delete;

    TestHttpServer::Handler hold(ScriptedResponse response);
    // Lets every answer pass, now and later.
    void release();
    // Lets the earliest held answer that is still waiting pass.
    void releaseOne();
    // How many requests are waiting for their answer.
    std::size_t waiting() const;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::size_t arrived = 0;  // requests held so far, in arrival order
        std::size_t released = 0; // the first this many of them may pass
        std::size_t waiting = 0;
    };
    std::shared_ptr<State> state_;
};

} // namespace testsupport
