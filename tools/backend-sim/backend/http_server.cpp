#include "backend/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace backend {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds writeTime{5000};
// After a refused request, how long its unread rest is drained before the connection
// closes; closing with unread data would reset the connection and lose the answer.
constexpr std::chrono::milliseconds drainTime{1000};
constexpr size_t drainBytes = 8 << 20;

enum class Ready { Yes, TimedOut, Stopped };

// Waits until `fd` is ready for `events`, the deadline passes or the server stops.
Ready waitFor(int fd, short events, int wakeFd, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Ready::TimedOut;
        pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        const int n = ::poll(fds, 2, int(std::min<long long>(left.count(), 60000)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Ready::Stopped;
        if (fds[1].revents != 0)
            return Ready::Stopped;
        if (fds[0].revents != 0)
            return Ready::Yes;
    }
}

void addressOf(int (*query)(int, sockaddr*, socklen_t*), int sock, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    ip.clear();
    port = 0;
    if (query(sock, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of the header `name` in a request head, if it has one.
std::optional<std::string_view> headerIn(std::string_view head, std::string_view name)
{
    for (size_t line = head.find("\r\n"); line != std::string_view::npos && line + 2 < head.size();) {
        const size_t start = line + 2;
        const size_t end = head.find("\r\n", start);
        const std::string_view text = head.substr(start, end == std::string_view::npos ? end : end - start);
        const size_t colon = text.find(':');
        if (colon != std::string_view::npos && equalsIgnoringCase(text.substr(0, colon), name)) {
            std::string_view value = text.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            return value;
        }
        line = end;
    }
    return std::nullopt;
}

} // namespace

// One accepted connection, read through a budget that is renewed for every request. (Outside
// the unnamed namespace: the server's connection record holds one.)
class BudgetStream final : public httplib::Stream {
public:
    BudgetStream(socket_t sock, int wakeFd) : sock_(sock), wakeFd_(wakeFd) {}

    void startRequest(const ConnectionLimits& limits)
    {
        deadline_ = Clock::now() + limits.requestTime;
        bytesLeft_ = limits.requestBytes;
        cut_ = ReceiveCut::None;
    }

    Clock::time_point deadline() const { return deadline_; }
    bool hasBytes() const { return buffered() > 0; }
    ReceiveCut cut() const { return cut_; }

    // Takes in what has arrived, without waiting, within the request's budget; false once the
    // client has closed or the connection failed.
    bool receiveArrived()
    {
        char chunk[16384];
        while (bytesLeft_ > 0) {
            const ssize_t n = ::recv(sock_, chunk, std::min(sizeof chunk, bytesLeft_), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK;
            if (n == 0)
                return false;
            keep(chunk, size_t(n));
        }
        return true;
    }

    // Whether what has arrived is a request to hand to a worker: its head and, when it gives
    // a length, its body; or all that the budget allows.
    bool requestArrived() const
    {
        if (bytesLeft_ == 0)
            return true;
        const std::string_view pending = std::string_view(buffer_).substr(begin_);
        const size_t headEnd = pending.find("\r\n\r\n");
        if (headEnd == std::string_view::npos)
            return false;
        const std::string_view head = pending.substr(0, headEnd + 2);
        // A chunked body is read by the worker, within the same budget.
        if (headerIn(head, "Transfer-Encoding"))
            return true;
        const auto length = headerIn(head, "Content-Length");
        if (!length)
            return true;
        size_t bodyLength = 0;
        const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), bodyLength);
        // A length that does not read is refused by the server before any body is read.
        if (error != std::errc() || end != length->data() + length->size())
            return true;
        const size_t arrived = pending.size() - (headEnd + 4);
        return arrived >= bodyLength || bodyLength - arrived > bytesLeft_;
    }

    // Reads and drops what the client still sends, for a short while.
    void drain()
    {
        const auto until = Clock::now() + drainTime;
        char sink[16384];
        for (size_t total = 0; total < drainBytes && wait(POLLIN, until) == Ready::Yes;) {
            const ssize_t n = ::recv(sock_, sink, sizeof sink, 0);
            if (n <= 0)
                return;
            total += size_t(n);
        }
    }

    bool is_readable() const override { return buffered() > 0 || wait(POLLIN, deadline_) == Ready::Yes; }
    bool is_writable() const override { return wait(POLLOUT, Clock::now() + writeTime) == Ready::Yes; }

    ssize_t read(char* ptr, size_t size) override
    {
        if (buffered() == 0 && !fill())
            return -1;
        const size_t n = std::min(size, buffered());
        std::copy_n(buffer_.data() + begin_, n, ptr);
        begin_ += n;
        if (begin_ == buffer_.size()) {
            buffer_.clear();
            begin_ = 0;
        }
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        size_t done = 0;
        while (done < size) {
            if (!is_writable())
                return done > 0 ? ssize_t(done) : -1;
            const ssize_t n = ::send(sock_, ptr + done, size - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return done > 0 ? ssize_t(done) : -1;
            done += size_t(n);
        }
        return ssize_t(done);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        addressOf(::getpeername, sock_, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(::getsockname, sock_, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    size_t buffered() const { return buffer_.size() - begin_; }

    void keep(const char* data, size_t size)
    {
        if (begin_ > 0 && begin_ == buffer_.size()) {
            buffer_.clear();
            begin_ = 0;
        }
        buffer_.append(data, size);
        bytesLeft_ -= size;
    }

    Ready wait(short events, Clock::time_point deadline) const { return waitFor(sock_, events, wakeFd_, deadline); }

    bool fill()
    {
        if (bytesLeft_ == 0) {
            cut_ = ReceiveCut::TooLarge;
            return false;
        }
        const Ready ready = wait(POLLIN, deadline_);
        if (ready == Ready::TimedOut)
            cut_ = ReceiveCut::TooSlow;
        if (ready != Ready::Yes)
            return false;
        char chunk[4096];
        ssize_t n;
        do {
            n = ::recv(sock_, chunk, std::min(sizeof chunk, bytesLeft_), 0);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return false;
        keep(chunk, size_t(n));
        return true;
    }

    socket_t sock_;
    int wakeFd_;
    Clock::time_point deadline_{};
    size_t bytesLeft_ = 0;
    ReceiveCut cut_ = ReceiveCut::None;
    std::string buffer_;
    size_t begin_ = 0;
};

namespace {

// What a handler tells the connection it runs on. A worker serves one request of a
// connection at a time, so the thread's own record is the connection's.
struct CurrentConnection {
    BudgetStream* stream = nullptr;
    bool closeAfterAnswer = false;
};
thread_local CurrentConnection current;

void closeConnection(socket_t sock)
{
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

} // namespace

// An accepted connection between its requests.
struct HttpServer::Connection {
    Connection(socket_t sock, int wakeFd, size_t requests) : sock(sock), stream(sock, wakeFd), requestsLeft(requests) {}
    socket_t sock;
    BudgetStream stream;
    size_t requestsLeft;
};

// Waits for the connections' requests on one thread, so that a client that is slow to send
// holds no worker: a worker gets a connection only once its request has arrived whole, or
// once its time is up (the worker then answers as for any request cut short). Connections
// that send nothing in their time are closed here.
class HttpServer::Waiting {
public:
    Waiting(int stopFd, std::function<void(std::shared_ptr<Connection>)> ready)
        : stopFd_(stopFd), addFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), ready_(std::move(ready))
    {
        if (addFd_ < 0)
            throw std::runtime_error("cannot create an event descriptor");
        thread_ = std::thread([this] { run(); });
    }
    ~Waiting()
    {
        finish();
        for (auto& connection : added_)
            closeConnection(connection->sock);
        ::close(addFd_);
    }

    // Waits for the thread, which ends once the server stops.
    void finish()
    {
        if (thread_.joinable())
            thread_.join();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    void add(const std::shared_ptr<Connection>& connection)
    {
        bool taken = false;
        {
            std::lock_guard lock(mutex_);
            if (!stopped_) {
                added_.push_back(connection);
                taken = true;
            }
        }
        if (!taken) {
            closeConnection(connection->sock);
            return;
        }
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(addFd_, &one, sizeof one);
    }

private:
    void run()
    {
        std::vector<std::shared_ptr<Connection>> waiting;
        for (;;) {
            std::vector<pollfd> fds{{stopFd_, POLLIN, 0}, {addFd_, POLLIN, 0}};
            auto next = Clock::time_point::max();
            for (const auto& connection : waiting) {
                fds.push_back({connection->sock, POLLIN, 0});
                next = std::min(next, connection->stream.deadline());
            }
            const auto left = next == Clock::time_point::max()
                                  ? std::chrono::milliseconds(60000)
                                  : std::clamp(std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()),
                                               std::chrono::milliseconds(0), std::chrono::milliseconds(60000));
            const int n = ::poll(fds.data(), fds.size(), int(left.count()));
            if (n < 0 && errno != EINTR)
                break;
            if (fds[0].revents != 0)
                break;
            std::vector<std::shared_ptr<Connection>> still;
            const auto now = Clock::now();
            for (size_t i = 0; i < waiting.size(); ++i) {
                auto& connection = waiting[i];
                const bool open = fds[i + 2].revents == 0 || connection->stream.receiveArrived();
                if (connection->stream.requestArrived() ||
                    (connection->stream.hasBytes() && (!open || now >= connection->stream.deadline())))
                    ready_(std::move(connection));
                else if (!open || now >= connection->stream.deadline())
                    closeConnection(connection->sock);
                else
                    still.push_back(std::move(connection));
            }
            waiting = std::move(still);
            if (fds[1].revents != 0) {
                uint64_t count;
                [[maybe_unused]] const auto read = ::read(addFd_, &count, sizeof count);
                std::vector<std::shared_ptr<Connection>> added;
                {
                    std::lock_guard lock(mutex_);
                    added.swap(added_);
                }
                // A client may have sent its next request with the last one.
                for (auto& connection : added) {
                    if (connection->stream.requestArrived())
                        ready_(std::move(connection));
                    else
                        waiting.push_back(std::move(connection));
                }
            }
        }
        std::lock_guard lock(mutex_);
        stopped_ = true;
        for (auto& connection : waiting)
            closeConnection(connection->sock);
    }

    int stopFd_;
    int addFd_;
    std::function<void(std::shared_ptr<Connection>)> ready_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Connection>> added_;
    bool stopped_ = false;
    std::thread thread_;
};

HttpServer::HttpServer(ConnectionLimits limits) : limits_(limits)
{
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw std::runtime_error("cannot create an event descriptor");
    // The library's own threads only hand each new connection over.
    new_task_queue = [] { return new httplib::ThreadPool(2); };
    workers_ = std::make_unique<httplib::ThreadPool>(std::max<size_t>(limits_.workers, 1));
    waiting_ = std::make_unique<Waiting>(wakeFd_, [this](std::shared_ptr<Connection> connection) {
        workers_->enqueue([this, connection] { serve(connection); });
    });
}

HttpServer::~HttpServer()
{
    shutdown();
    // Workers may still hand a connection back until they are done.
    waiting_->finish();
    workers_->shutdown();
    waiting_.reset();
    ::close(wakeFd_);
}

int HttpServer::bindTo(const std::string& host, int port)
{
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // The library listens with a backlog of 5; a burst of connections beyond that would wait
    // for the client's retry a second later.
    if (bound > 0)
        ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

void HttpServer::shutdown()
{
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    stop();
}

void HttpServer::closeAfterAnswer() { current.closeAfterAnswer = true; }

ReceiveCut HttpServer::receiveCut() { return current.stream ? current.stream->cut() : ReceiveCut::None; }

bool HttpServer::process_and_close_socket(socket_t sock)
{
    // An answer goes out in more than one write (head, then body). With Nagle's rule on, a body
    // smaller than a segment waits for the client's delayed acknowledgement of the head: 40 ms.
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    auto connection = std::make_shared<Connection>(sock, wakeFd_, keep_alive_max_count_);
    connection->stream.startRequest(limits_);
    waiting_->add(connection);
    return true;
}

void HttpServer::serve(const std::shared_ptr<Connection>& connection)
{
    BudgetStream& stream = connection->stream;
    current = CurrentConnection{&stream, false};
    bool closed = false;
    const bool served = process_request(stream, connection->requestsLeft == 1, closed, nullptr);
    const bool cut = current.closeAfterAnswer;
    current = CurrentConnection{};
    if (cut) {
        ::shutdown(connection->sock, SHUT_WR);
        stream.drain();
    }
    if (!served || closed || cut || --connection->requestsLeft == 0 || !is_running()) {
        closeConnection(connection->sock);
        return;
    }
    stream.startRequest(limits_);
    waiting_->add(connection);
}

} // namespace backend
