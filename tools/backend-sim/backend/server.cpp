#include "backend/server.h"

#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string_view>
#include <thread>

#include "backend/accounts.h"
#include "backend/api.h"
#include "backend/crypto.h"
#include "backend/demo_data.h"
#include "backend/http_server.h"
#include "backend/log_text.h"
#include "backend/password_pool.h"
#include "backend/routes/routes.h"
#include "backend/scheduler.h"
#include "backend/storage.h"

namespace backend {

namespace {

constexpr const char* loopback = "127.0.0.1";
// On the wire a chunked body takes more than its content; past this a request is cut off.
constexpr size_t largestRequest = 4 * largestBody + 64 * 1024;
// As nginx's default.
constexpr size_t requestsPerConnection = 1000;

std::string bearerToken(const httplib::Request& request)
{
    const auto header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    if (header.size() <= scheme.size() || lowerCased(header.substr(0, scheme.size())) != scheme)
        return {};
    return trimmed(std::string_view(header).substr(scheme.size()));
}

// A page elsewhere can point its own name at 127.0.0.1; only requests that name this
// server itself are served.
bool namesThisServer(const std::string& host, int port)
{
    const auto value = lowerCased(host);
    const auto colon = value.rfind(':');
    const auto name = value.substr(0, colon);
    if (name != loopback && name != "localhost")
        return false;
    if (colon == std::string::npos)
        return port == 80;
    return value.substr(colon + 1) == std::to_string(port);
}

Reply refusal(int status) { return messageReply(status, statusMessage(status)); }

// The refusal of a request that is turned away before its body is read, if it is.
std::optional<Reply> refusalBeforeBody(const httplib::Request& request, int port)
{
    if (request.get_header_value_count("Host") != 1)
        return refusal(400);
    if (!namesThisServer(request.get_header_value("Host"), port))
        return refusal(421);
    static const std::set<std::string> served = {"GET", "HEAD", "POST", "PUT", "DELETE"};
    if (!served.contains(request.method))
        return refusal(405);
    const bool chunked = request.has_header("Transfer-Encoding");
    const auto length = request.get_header_value("Content-Length");
    if (chunked && (request.has_header("Content-Length") ||
                    lowerCased(request.get_header_value("Transfer-Encoding")) != "chunked"))
        return refusal(400);
    if (request.has_header("Content-Length")) {
        if (length.empty() || length.size() > 19 || length.find_first_not_of("0123456789") != std::string::npos)
            return refusal(400);
        if (std::stoull(length) > largestBody)
            return refusal(413);
    }
    // No route takes a body with a delete, and the library would leave a chunked one unread.
    if (request.method == "DELETE" && (chunked || (!length.empty() && std::stoull(length) > 0)))
        return messageReply(413, "A delete request takes no body");
    if (lowerCased(request.get_header_value("Content-Type")).starts_with("multipart/"))
        return refusal(415);
    return std::nullopt;
}

// Reads the body up to the size limit; a refusal when it is too large, too slow or broken.
std::optional<Reply> readBody(const httplib::Request& request, const httplib::ContentReader& reader, std::string& body)
{
    // A request with neither header has no body; the library would read until the client hangs up.
    if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding"))
        return std::nullopt;
    bool tooLarge = false;
    const bool whole = reader([&](const char* data, size_t size) {
        tooLarge = body.size() + size > largestBody;
        if (!tooLarge)
            body.append(data, size);
        return !tooLarge;
    });
    if (whole)
        return std::nullopt;
    HttpServer::closeAfterAnswer();
    const ReceiveCut cut = HttpServer::receiveCut();
    const int status = tooLarge || cut == ReceiveCut::TooLarge ? 413 : cut == ReceiveCut::TooSlow ? 408 : 400;
    return status == 400 ? messageReply(400, "The request body could not be read") : refusal(status);
}

// httplib answers in brotli whenever a client accepts it, at the encoder's slowest setting:
// about a second per megabyte of device list. Without brotli on offer it takes gzip, which
// keeps the answer compressed at a small part of that cost. The request object the library
// hands to its handlers is its own, not a constant one.
void leaveBrotliOut(const httplib::Request& constRequest)
{
    auto& headers = const_cast<httplib::Request&>(constRequest).headers;
    const auto [first, last] = headers.equal_range("Accept-Encoding");
    for (auto header = first; header != last; ++header) {
        std::string kept;
        std::string_view rest = header->second;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            std::string_view token = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            const size_t start = token.find_first_not_of(" \t");
            token = start == std::string_view::npos ? std::string_view() : token.substr(start);
            const std::string name = lowerCased(token.substr(0, token.find_first_of("; \t")));
            if (name.empty() || name == "br")
                continue;
            kept += kept.empty() ? "" : ", ";
            kept += token;
        }
        header->second = kept;
    }
}

void answer(httplib::Response& response, const Reply& reply)
{
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
}

ConnectionLimits connectionLimits(const Options& options)
{
    return ConnectionLimits{options.requestTimeout, largestRequest, options.workers};
}

} // namespace

struct Server::Impl final : Routes {
    explicit Impl(Options options) : options(std::move(options)), http(connectionLimits(this->options)) {}

    void add(const std::string& method, const std::string& pattern, Access access, Effect effect,
             Handler handler) override
    {
        auto serve = [this, access, effect, handler = std::move(handler)](const httplib::Request& request,
                                                                          const std::string& body) {
            return handle(access, effect, handler, request, body);
        };
        if (method == "GET") {
            http.Get(pattern, [serve](const httplib::Request& request, httplib::Response& response) {
                answer(response, serve(request, {}));
            });
        } else if (method == "POST" || method == "PUT" || method == "DELETE") {
            addWithBody(method, pattern, serve);
        } else {
            throw std::logic_error("unsupported method " + method);
        }
    }

    // The body reaches a route only once it has been read whole within the limits.
    void addWithBody(const std::string& method, const std::string& pattern,
                     std::function<Reply(const httplib::Request&, const std::string&)> serve)
    {
        const httplib::Server::HandlerWithContentReader handler = [serve](const httplib::Request& request,
                                                                          httplib::Response& response,
                                                                          const httplib::ContentReader& reader) {
            std::string body;
            if (const auto refusal = readBody(request, reader, body))
                answer(response, *refusal);
            else
                answer(response, serve(request, body));
        };
        if (method == "POST")
            http.Post(pattern, handler);
        else if (method == "PUT")
            http.Put(pattern, handler);
        else
            http.Delete(pattern, handler);
    }

    TimePoint now() const
    {
        if (options.clock)
            return options.clock();
        return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    }

    void log(const std::string& line) const
    {
        if (options.log)
            options.log(line);
    }

    // The signed-in user of the request, looked up in `target`.
    User* authenticate(const httplib::Request& request, State& target, Access access, std::string& tokenHash) const
    {
        if (access == Access::Public)
            return nullptr;
        const auto token = bearerToken(request);
        if (token.empty())
            throw ApiError(401, "Authentication required");
        tokenHash = sha256Hex(token);
        for (const auto& session : target.sessions) {
            if (session.tokenHash != tokenHash || !sessionLive(session, now(), options.sessionLifetime))
                continue;
            User* user = findById<User>(target.users, session.userId);
            if (!user)
                break;
            if (access == Access::Admin && user->role != Role::admin)
                throw ApiError(403, "Admin access required");
            return user;
        }
        throw ApiError(401, "Authentication required");
    }

    // The new state is saved first; when that fails the old state stays in force.
    void commit(State&& next)
    {
        if (file)
            file->save(next);
        state = std::move(next);
    }

    void runDueWork(TimePoint time)
    {
        if (!hasDueReminders(state, time))
            return;
        State next = state;
        runDueReminders(next, time);
        evaluateAutomations(next, time);
        try {
            commit(std::move(next));
        } catch (const PersistError& e) {
            log(std::string("could not save the state: ") + e.what());
        }
    }

    // Password work (PasswordWork) runs between runs of the route, outside the lock, on the
    // password pool: when that is full the request is turned away rather than left waiting.
    Reply handle(Access access, Effect effect, const Handler& handler, const httplib::Request& request,
                 const std::string& body)
    {
        RequestWork work(options.passwordIterations);
        for (;;) {
            try {
                return runLocked(access, effect, handler, request, body, work);
            } catch (const PasswordWorkNeeded&) {
            }
            try {
                if (!passwordPool.run([&work] { work.passwords.runPending(); }))
                    return messageReply(503, "The server is busy. Try again in a moment.");
            } catch (const std::exception& e) {
                log(std::string("internal error: ") + e.what());
                return messageReply(500, "Internal server error");
            }
        }
    }

    // Reads are served beside each other, as a real server serves them; a route that writes,
    // and the reminders that fall due before a request, have the state to themselves.
    Reply runLocked(Access access, Effect effect, const Handler& handler, const httplib::Request& request,
                    const std::string& body, RequestWork& work)
    {
        if (effect == Effect::Reads) {
            std::shared_lock lock(mutex);
            const TimePoint time = now();
            if (!hasDueReminders(state, time))
                return run(access, effect, handler, request, body, work, time);
        }
        std::lock_guard lock(mutex);
        const TimePoint time = now();
        runDueWork(time);
        return run(access, effect, handler, request, body, work, time);
    }

    // A route that reads must leave the state as it is: other reads run on it meanwhile.
    Reply run(Access access, Effect effect, const Handler& handler, const httplib::Request& request,
              const std::string& body, RequestWork& work, TimePoint time)
    {
        try {
            std::optional<State> draft;
            if (effect == Effect::Writes)
                draft.emplace(state);
            Call call{request, body, draft ? *draft : state, work, signIns, time, options.sessionLifetime, nullptr, {}};
            call.user = authenticate(request, call.state, access, call.tokenHash);
            Reply reply = handler(call);
            if (draft && reply.status < 400) {
                evaluateAutomations(*draft, time);
                commit(std::move(*draft));
            }
            return reply;
        } catch (const ApiError& e) {
            return messageReply(e.status, e.what());
        } catch (const PersistError& e) {
            log(std::string("could not save the state: ") + e.what());
            return messageReply(500, "The change could not be saved");
        } catch (const std::exception& e) {
            log(std::string("internal error: ") + e.what());
            return messageReply(500, "Internal server error");
        }
    }

    void loadState()
    {
        if (options.dataFile) {
            file.emplace(*options.dataFile);
            file->removeLeftoverTemporaries();
            if (auto loaded = file->load()) {
                state = std::move(*loaded);
                return;
            }
        }
        if (options.demo) {
            state = demoState(now(), options.passwordIterations);
            if (file)
                file->save(state);
        }
    }

    // Checks that need no body, the answers that carry no text of their own, any path that no
    // route takes, and the access log.
    void serveTheRest()
    {
        http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            leaveBrotliOut(request);
            const auto refused = refusalBeforeBody(request, port);
            if (!refused)
                return httplib::Server::HandlerResponse::Unhandled;
            HttpServer::closeAfterAnswer();
            answer(response, *refused);
            return httplib::Server::HandlerResponse::Handled;
        });
        const httplib::Server::HandlerWithResponse withoutText = [](const httplib::Request&,
                                                                    httplib::Response& response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            // The library's own refusals may leave part of the request unread.
            HttpServer::closeAfterAnswer();
            answer(response, refusal(response.status));
            return httplib::Server::HandlerResponse::Handled;
        };
        http.set_error_handler(withoutText);
        // A body sent to an unknown path is read within the limits too, never whole.
        const auto notFound = [](const httplib::Request&, const std::string&) { return refusal(404); };
        for (const char* method : {"POST", "PUT", "DELETE"})
            addWithBody(method, "[\\s\\S]*", notFound);
        http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            const auto shown = [](const std::string& text) {
                return text.empty() ? std::string("-") : printable(text);
            };
            log(shown(request.method) + " " + shown(request.path) + " " + std::to_string(response.status));
        });
    }

    void tick()
    {
        std::unique_lock lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, options.tickInterval, [this] { return stopping; });
            if (!stopping)
                runDueWork(now());
        }
    }

    Options options;
    std::optional<StateFile> file;
    State state;
    std::shared_mutex mutex;
    std::condition_variable_any wake;
    bool stopping = false;
    HttpServer http;
    PasswordPool passwordPool{options.passwordThreads, options.passwordBacklog};
    SignInGuard signIns;
    std::thread listener;
    std::atomic<bool> listenerEnded{false};
    std::thread ticker;
    int port = 0;
    bool started = false;
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() { stop(); }

int Server::start()
{
    Impl& impl = *impl_;
    if (impl.started)
        throw std::logic_error("the server has been started already");
    impl.started = true;
    impl.loadState();
    impl.http.set_payload_max_length(largestBody);
    // The library ends a connection after five requests, so a screen's requests, made one
    // after the other, opened a new connection every fifth; servers keep one for far more.
    impl.http.set_keep_alive_max_count(requestsPerConnection);
    // The library's default adds SO_REUSEPORT, which would let a second server share a port
    // that is in use; SO_REUSEADDR alone still allows a quick restart on the same port.
    impl.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    addAllRoutes(impl);
    impl.serveTheRest();

    impl.port = impl.http.bindTo(loopback, impl.options.port);
    if (impl.port <= 0)
        throw std::runtime_error("cannot listen on " + std::string(loopback) + ":" + std::to_string(impl.options.port));
    impl.listener = std::thread([&impl] {
        impl.http.listen_after_bind();
        impl.listenerEnded = true;
    });
    // stop() only takes effect once the listener runs.
    while (!impl.http.is_running() && !impl.listenerEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!impl.http.is_running()) {
        impl.listener.join();
        throw std::runtime_error("cannot serve on port " + std::to_string(impl.port));
    }
    if (impl.options.tickInterval.count() > 0)
        impl.ticker = std::thread([&impl] { impl.tick(); });
    return impl.port;
}

void Server::stop()
{
    Impl& impl = *impl_;
    if (impl.listener.joinable()) {
        impl.http.shutdown();
        impl.listener.join();
    }
    {
        std::lock_guard lock(impl.mutex);
        impl.stopping = true;
    }
    impl.wake.notify_all();
    if (impl.ticker.joinable())
        impl.ticker.join();
}

int Server::port() const { return impl_->port; }

} // namespace backend
