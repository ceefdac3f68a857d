#include "backend/server.h"

#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "backend/api.h"
#include "backend/crypto.h"
#include "backend/demo_data.h"
#include "backend/routes/routes.h"
#include "backend/scheduler.h"
#include "backend/storage.h"

namespace backend {

namespace {

constexpr size_t largestBody = 1 << 20;
constexpr const char* loopback = "127.0.0.1";

std::string bearerToken(const httplib::Request& request)
{
    const auto header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    if (header.size() <= scheme.size() || lowerCased(header.substr(0, scheme.size())) != scheme)
        return {};
    return trimmed(std::string_view(header).substr(scheme.size()));
}

}  // namespace

struct Server::Impl final : Routes {
    explicit Impl(Options options) : options(std::move(options)) {}

    void add(const std::string& method, const std::string& pattern, Access access, Effect effect,
        Handler handler) override
    {
        auto serve = [this, access, effect, handler = std::move(handler)](
                         const httplib::Request& request, httplib::Response& response) {
            dispatch(access, effect, handler, request, response);
        };
        if (method == "GET")
            http.Get(pattern, serve);
        else if (method == "POST")
            http.Post(pattern, serve);
        else if (method == "PUT")
            http.Put(pattern, serve);
        else if (method == "DELETE")
            http.Delete(pattern, serve);
        else
            throw std::logic_error("unsupported method " + method);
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
    User* authenticate(const httplib::Request& request, State& target, Access access,
        std::string& tokenHash) const
    {
        if (access == Access::Public)
            return nullptr;
        const auto token = bearerToken(request);
        if (token.empty())
            throw ApiError(401, "Authentication required");
        tokenHash = sha256Hex(token);
        for (const auto& session : target.sessions) {
            if (session.tokenHash != tokenHash)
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

    Reply handle(Access access, Effect effect, const Handler& handler, const httplib::Request& request)
    {
        std::lock_guard lock(mutex);
        const TimePoint time = now();
        runDueWork(time);
        try {
            std::optional<State> draft;
            if (effect == Effect::Writes)
                draft.emplace(state);
            Call call{request, draft ? *draft : state, nullptr, {}, time, options.passwordIterations};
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

    void dispatch(Access access, Effect effect, const Handler& handler, const httplib::Request& request,
        httplib::Response& response)
    {
        const Reply reply = handle(access, effect, handler, request);
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType.c_str());
        log(request.method + " " + request.path + " " + std::to_string(reply.status));
    }

    void loadState()
    {
        if (options.dataFile) {
            file.emplace(*options.dataFile);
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

    void serveUnknownPaths()
    {
        const httplib::Server::HandlerWithResponse handler =
            [this](const httplib::Request& request, httplib::Response& response) {
                if (!response.body.empty())
                    return httplib::Server::HandlerResponse::Unhandled;
                response.set_content(R"({"message":"Not found"})", "application/json");
                log(request.method + " " + request.path + " " + std::to_string(response.status));
                return httplib::Server::HandlerResponse::Handled;
            };
        http.set_error_handler(handler);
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
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    httplib::Server http;
    std::thread listener;
    std::atomic<bool> listenerEnded{false};
    std::thread ticker;
    int port = 0;
    bool started = false;
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server()
{
    stop();
}

int Server::start()
{
    Impl& impl = *impl_;
    if (impl.started)
        throw std::logic_error("the server has been started already");
    impl.started = true;
    impl.loadState();
    impl.http.set_payload_max_length(largestBody);
    // The library's default adds SO_REUSEPORT, which would let a second server share a port
    // that is in use; SO_REUSEADDR alone still allows a quick restart on the same port.
    impl.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    addAllRoutes(impl);
    impl.serveUnknownPaths();

    if (impl.options.port == 0) {
        impl.port = impl.http.bind_to_any_port(loopback);
    } else {
        impl.port = impl.http.bind_to_port(loopback, impl.options.port) ? impl.options.port : -1;
    }
    if (impl.port <= 0)
        throw std::runtime_error("cannot listen on " + std::string(loopback) + ":"
            + std::to_string(impl.options.port));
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
        impl.http.stop();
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

int Server::port() const
{
    return impl_->port;
}

}  // namespace backend
