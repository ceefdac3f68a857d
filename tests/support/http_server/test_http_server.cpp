/*
 * Runs a loopback HTTP/1.1 server for tests. One accept thread spawns a thread per connection, and
 * each connection serves exactly one request before closing. Tests script answers by "METHOD path"
 * through respond, and every request is recorded under mutex_ before its handler runs. Stall modes
 * hold, truncate or reset a response to simulate network faults. AnswerGate handlers block server
 * threads until the test releases them. The destructor sets stopping_, which ends every read loop
 * and stall, then joins all threads.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace testsupport {

namespace {

// Upper bound on how long a blocked read goes before rechecking whether the server is stopping.
constexpr int kPollMillis = 50;

// Header names are matched without regard to case, so "content-length" finds "Content-Length".
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Decodes form encoding: "a%20b+c" becomes "a b c". A '%' not followed by two hex digits is kept
// as is.
std::string percentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    default:
        // Any status not listed still gets a reason phrase, so the status line stays well-formed.
        return "Status";
    }
}

bool sendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. Partial
        // sends loop until all bytes are out.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Closing with a zero linger time sends a reset instead of an orderly close.
void resetConnection(int socket)
{
    // Linger on with a zero timeout makes close send RST and drop unsent data.
    const linger abort{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(socket);
}

// Reads until the predicate holds on what was read; false when the peer closed or the
// server is stopping.
template <typename Done, typename Stopping>
bool readUntil(int socket, std::string& buffer, Done done, Stopping stopping)
{
    // Re-checks done before each read, so data already buffered can end the loop without touching
    // the socket.
    char chunk[4096];
    while (!done(buffer)) {
        if (stopping())
            return false;
        pollfd fd{socket, POLLIN, 0};
        const int ready = ::poll(&fd, 1, kPollMillis);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

// Returns nullopt only when the request line lacks two spaces. Header lines without a colon are
// skipped, and only leading spaces are trimmed from values.
std::optional<RecordedRequest> parseHead(const std::string& head)
{
    RecordedRequest request;
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return std::nullopt;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::size_t question = request.target.find('?');
    // The path excludes the query, so "/a?x=1" is scripted and filtered as "/a".
    request.path = request.target.substr(0, question);
    request.hasQuery = question != std::string::npos;
    if (request.hasQuery)
        request.query = request.target.substr(question + 1);

    std::size_t start = lineEnd + 2;
    while (start < head.size()) {
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end - start);
        start = end == std::string::npos ? head.size() : end + 2;
        if (line.empty())
            break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.headers.push_back({line.substr(0, colon), value});
    }
    return request;
}

std::string responseHead(const ScriptedResponse& response)
{
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    for (const HttpHeader& header : response.headers)
        head += header.name + ": " + header.value + "\r\n";
    // 204, 304 and 1xx never carry Content-Length. A lengthless response leaves the body to end
    // when the connection closes.
    const bool bodyless = response.status == 204 || response.status == 304 || response.status < 200;
    if (!bodyless && !response.lengthless)
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    // Every response closes the connection, matching the one-request-per-connection serving.
    head += "Connection: close\r\n\r\n";
    return head;
}

} // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (const HttpHeader& h : headers) {
        if (equalsIgnoringCase(h.name, name))
            return h.value;
    }
    return std::nullopt;
}

// "a=1&&b" gives {a: "1", b: ""}. Empty items are skipped, a key without '=' gets an empty value,
// and a repeated key keeps its last value.
std::map<std::string, std::string> RecordedRequest::queryItems() const
{
    std::map<std::string, std::string> items;
    std::size_t start = 0;
    while (hasQuery && start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string item = query.substr(start, end - start);
        if (!item.empty()) {
            const std::size_t equals = item.find('=');
            items[percentDecode(item.substr(0, equals))] =
                equals == std::string::npos ? std::string() : percentDecode(item.substr(equals + 1));
        }
        start = end + 1;
    }
    return items;
}

ScriptedResponse ScriptedResponse::json(int status, std::string body)
{
    return {status, {{"Content-Type", "application/json"}}, std::move(body), Stall::none, false};
}

ScriptedResponse ScriptedResponse::text(int status, std::string body, std::string contentType)
{
    return {status, {{"Content-Type", std::move(contentType)}}, std::move(body), Stall::none, false};
}

ScriptedResponse ScriptedResponse::empty(int status) { return {status, {}, {}, Stall::none, false}; }

ScriptedResponse ScriptedResponse::redirect(int status, std::string location)
{
    return {status, {{"Location", std::move(location)}}, {}, Stall::none, false};
}

ScriptedResponse ScriptedResponse::stalled(Stall how)
{
    // The body only matters for the stall modes that send half of it. The client never receives a
    // complete body.
    return {200, {{"Content-Type", "application/json"}}, "{\"never\": \"complete\"}", how, false};
}

TestHttpServer::TestHttpServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0)
        throw std::runtime_error("test server: no socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe(wake_) != 0)
        throw std::runtime_error("test server: no pipe");
    // Started last, once the listener and the wake pipe exist.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes connection threads parked in waitUntilStopped. The pipe write then wakes the accept
    // thread's poll.
    stopped_.notify_all();
    const char stop = 's';
    (void)!::write(wake_[1], &stop, 1);
    // The accept thread must be joined before connections_ is walked, because only that thread
    // appends to it.
    acceptThread_.join();
    for (std::thread& connection : connections_)
        connection.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string TestHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void TestHttpServer::respond(const std::string& method, const std::string& path, ScriptedResponse response)
{
    respond(method, path, [response](const RecordedRequest&) { return response; });
}

void TestHttpServer::respond(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mutex_);
    scripts_[method + " " + path] = std::move(handler);
}

std::vector<RecordedRequest> TestHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t TestHttpServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::vector<RecordedRequest> TestHttpServer::requestsTo(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(matching),
                 [&](const RecordedRequest& r) { return r.path == path; });
    return matching;
}

// Returns a port the kernel just handed out and that this probe no longer binds, for tests needing
// a refused connection.
std::uint16_t TestHttpServer::closedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

void TestHttpServer::acceptLoop()
{
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A wake on the pipe alone loops back to the stopping_ check. The pipe is never drained,
        // so after a stop poll keeps returning at once.
        if (::poll(fds, 2, -1) <= 0 || !(fds[0].revents & POLLIN))
            continue;
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket >= 0)
            connections_.emplace_back([this, socket] { serve(socket); });
    }
}

void TestHttpServer::waitUntilStopped()
{
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return stopping_; });
}

ScriptedResponse TestHttpServer::answerFor(const RecordedRequest& request)
{
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        const auto script = scripts_.find(request.method + " " + request.path);
        if (script != scripts_.end())
            handler = script->second;
    }
    // The request is recorded before the handler runs, so a request held by a gate already shows
    // in requests(). The handler runs outside the lock, so it may block without stalling other
    // connections. An unscripted request gets 404 with "{}".
    return handler ? handler(request) : ScriptedResponse::json(404, "{}");
}

void TestHttpServer::serve(int socket)
{
    const auto stopping = [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    };
    std::string buffer;
    const bool gotHead = readUntil(
        socket, buffer, [](const std::string& b) { return b.find("\r\n\r\n") != std::string::npos; }, stopping);
    std::optional<RecordedRequest> request;
    if (gotHead) {
        const std::size_t headEnd = buffer.find("\r\n\r\n") + 4;
        request = parseHead(buffer.substr(0, headEnd));
        if (request) {
            request->head = buffer.substr(0, headEnd);
            const auto length = request->header("Content-Length");
            // Without Content-Length the body is taken as empty.
            const std::size_t bodyLength = length ? std::stoul(*length) : 0;
            if (readUntil(
                    socket, buffer, [&](const std::string& b) { return b.size() >= headEnd + bodyLength; }, stopping))
                request->body = buffer.substr(headEnd, bodyLength);
            else
                request.reset();
        }
    }
    if (request) {
        const ScriptedResponse response = answerFor(*request);
        switch (response.stall) {
        case ScriptedResponse::Stall::none:
            sendAll(socket, responseHead(response) + response.body);
            break;
        case ScriptedResponse::Stall::beforeHeaders:
            // Holds the connection open without sending anything until the server is destroyed.
            waitUntilStopped();
            break;
        case ScriptedResponse::Stall::closeMidBody:
            // Sends the full head, whose Content-Length promises the whole body, then half of the
            // body: for a 20-byte body, 10 bytes. It then closes normally.
            sendAll(socket, responseHead(response) + response.body.substr(0, response.body.size() / 2));
            break;
        case ScriptedResponse::Stall::resetMidBody:
            sendAll(socket, responseHead(response) + response.body.substr(0, response.body.size() / 2));
            resetConnection(socket);
            return;
        case ScriptedResponse::Stall::resetUnanswered:
            resetConnection(socket);
            return;
        // Sends the head and half of the body, then keeps the connection open until the server
        // stops.
        case ScriptedResponse::Stall::afterHeaders:
            sendAll(socket, responseHead(response) + response.body.substr(0, response.body.size() / 2));
            waitUntilStopped();
            break;
        }
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

AnswerGate::AnswerGate() : state_(std::make_shared<State>()) {}

// Releasing on destruction lets server threads held by this gate finish, so the server's joins can
// complete.
AnswerGate::~AnswerGate() { release(); }

TestHttpServer::Handler AnswerGate::hold(ScriptedResponse response)
{
    // The handler shares the state, so a server thread still waiting when the gate goes
    // away wakes on a live object.
    return [state = state_, response](const RecordedRequest&) {
        std::unique_lock lock(state->mutex);
        // Places are given in arrival order. Once releaseOne has run n times, places 0 to n-1
        // pass. With three waiting and two releaseOne calls, the third keeps waiting. A releaseOne
        // made before any arrival lets the next arrival pass at once.
        const std::size_t place = state->arrived++;
        ++state->waiting;
        state->opened.wait(lock, [&] { return state->open || place < state->released; });
        --state->waiting;
        return response;
    };
}

void AnswerGate::release()
{
    {
        std::lock_guard lock(state_->mutex);
        // Opens the gate for good: every waiting and later request passes.
        state_->open = true;
    }
    state_->opened.notify_all();
}

void AnswerGate::releaseOne()
{
    {
        std::lock_guard lock(state_->mutex);
        ++state_->released;
    }
    state_->opened.notify_all();
}

std::size_t AnswerGate::waiting() const
{
    std::lock_guard lock(state_->mutex);
    return state_->waiting;
}

} // namespace testsupport
