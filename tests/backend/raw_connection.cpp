/*
 * Implements a blocking loopback TCP client with a chosen source address, and text helpers to
 * build and read raw HTTP/1.1 exchanges. A caller constructs a RawConnection and checks
 * connected(). It then sends bytes, optionally half-closes with finishSending, and reads with
 * receiveUntilClosed or closedWithin, both bounded by a deadline through poll. rawRequest and
 * chunked build the wire text, and parseAnswer splits a reply into status, head and body.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopbackAddress(const std::string& text, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 for the source address lets the kernel pick a free ephemeral port.
    address.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, text.c_str(), &address.sin_addr);
    return address;
}

} // namespace

RawConnection::RawConnection(int port, const std::string& source)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in from = loopbackAddress(source, 0);
    const sockaddr_in to = loopbackAddress("127.0.0.1", port);
    // Binding before connecting fixes the source address. If either step fails, fd_ becomes -1,
    // which connected() reports.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawConnection::send(const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE
        // ending the test process. EINTR is retried, and any other failure or a zero write returns
        // false.
        const ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// SHUT_WR half-closes the socket: the server reads end of input, while its answers can still be
// received.
void RawConnection::finishSending() { ::shutdown(fd_, SHUT_WR); }

std::string RawConnection::receiveUntilClosed(std::chrono::milliseconds within)
{
    std::string received;
    const auto deadline = Clock::now() + within;
    for (;;) {
        // The time left is recomputed on every pass, so the whole call waits at most `within`
        // however many reads it takes. A poll timeout or error returns what has arrived so far.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, int(left.count())) <= 0)
            return received;
        char buffer[16384];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        // recv returning 0 means the server closed the connection. A negative value means an
        // error; both end the read.
        if (n <= 0)
            return received;
        received.append(buffer, size_t(n));
    }
}

bool RawConnection::closedWithin(std::chrono::milliseconds within)
{
    const auto deadline = Clock::now() + within;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{fd_, POLLIN, 0};
        // False means the deadline passed with the connection still open. Data that arrives
        // meanwhile is read and discarded, and end of stream or a receive error counts as closed.
        if (left.count() <= 0 || ::poll(&fd, 1, int(left.count())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return true;
    }
}

RawAnswer parseAnswer(const std::string& wire)
{
    RawAnswer answer;
    // The head runs up to the first blank line. Without one, the whole text is the head and the
    // body stays empty. With several answers in one text, the body holds everything after the
    // first head.
    const auto end = wire.find("\r\n\r\n");
    answer.head = wire.substr(0, end);
    if (end != std::string::npos)
        answer.body = wire.substr(end + 4);
    // The minor version is skipped. The status stays 0 if the text does not start with an HTTP/1.x
    // status line.
    std::sscanf(wire.c_str(), "HTTP/1.%*d %d", &answer.status);
    return answer;
}

std::string rawRequest(const std::string& method, const std::string& path, const std::string& host,
                       const std::string& headers, const std::string& body)
{
    std::string request = method + " " + path + " HTTP/1.1\r\n";
    if (!host.empty())
        request += "Host: " + host + "\r\n";
    // Connection: close makes the server end the connection after answering, which
    // receiveUntilClosed relies on to return early. An empty host leaves out the Host header
    // altogether.
    request += "Connection: close\r\n" + headers;
    // Content-Type and Content-Length are added only for a non-empty body whose headers do not
    // already name a Transfer-Encoding.
    if (!body.empty() && headers.find("Transfer-Encoding") == std::string::npos)
        request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

std::string chunked(const std::string& content, size_t chunkSize)
{
    std::string out;
    char size[32];
    // chunkSize must be above zero, or the loop never advances. For example, 10 bytes in chunks of
    // 4 give sizes 4, 4 and 2, then the closing 0 chunk.
    for (size_t at = 0; at < content.size(); at += chunkSize) {
        const auto piece = content.substr(at, chunkSize);
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}
