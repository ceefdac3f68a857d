#include "backend/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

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

// One accepted connection, read through a budget that is renewed for every request.
class BudgetStream final : public httplib::Stream {
public:
    BudgetStream(socket_t sock, int wakeFd) : sock_(sock), wakeFd_(wakeFd) {}

    void startRequest(const ConnectionLimits& limits)
    {
        deadline_ = Clock::now() + limits.requestTime;
        bytesLeft_ = limits.requestBytes;
        cut_ = ReceiveCut::None;
    }

    // Waits for the first byte of the next request.
    bool awaitRequest() { return buffered() > 0 || wait(POLLIN, deadline_) == Ready::Yes; }

    ReceiveCut cut() const { return cut_; }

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
        std::copy_n(buffer_ + begin_, n, ptr);
        begin_ += n;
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
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        addressOf(::getsockname, sock_, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    size_t buffered() const { return end_ - begin_; }

    Ready wait(short events, Clock::time_point deadline) const
    {
        return waitFor(sock_, events, wakeFd_, deadline);
    }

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
        ssize_t n;
        do {
            n = ::recv(sock_, buffer_, std::min(sizeof buffer_, bytesLeft_), 0);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return false;
        begin_ = 0;
        end_ = size_t(n);
        bytesLeft_ -= size_t(n);
        return true;
    }

    socket_t sock_;
    int wakeFd_;
    Clock::time_point deadline_{};
    size_t bytesLeft_ = 0;
    ReceiveCut cut_ = ReceiveCut::None;
    char buffer_[4096];
    size_t begin_ = 0;
    size_t end_ = 0;
};

// What a handler tells the connection it runs on. httplib serves all requests of a
// connection on the one worker thread, so the thread's own record is the connection's.
struct CurrentConnection {
    BudgetStream* stream = nullptr;
    bool closeAfterAnswer = false;
};
thread_local CurrentConnection current;

}  // namespace

HttpServer::HttpServer(ConnectionLimits limits) : limits_(limits)
{
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw std::runtime_error("cannot create an event descriptor");
    const size_t workers = std::max<size_t>(limits_.workers, 1);
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

HttpServer::~HttpServer()
{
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

void HttpServer::closeAfterAnswer()
{
    current.closeAfterAnswer = true;
}

ReceiveCut HttpServer::receiveCut()
{
    return current.stream ? current.stream->cut() : ReceiveCut::None;
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    // An answer goes out in more than one write (head, then body). With Nagle's rule on, a body
    // smaller than a segment waits for the client's delayed acknowledgement of the head: 40 ms.
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    BudgetStream stream(sock, wakeFd_);
    current = CurrentConnection{&stream, false};
    bool served = false;
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        stream.startRequest(limits_);
        if (!stream.awaitRequest())
            break;
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed || current.closeAfterAnswer)
            break;
    }
    if (current.closeAfterAnswer) {
        ::shutdown(sock, SHUT_WR);
        stream.drain();
    }
    current = CurrentConnection{};
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace backend
