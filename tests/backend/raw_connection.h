#pragma once

#include <chrono>
#include <string>

// A plain TCP connection to the server on loopback, for requests that the HTTP client would
// not send: foreign Host headers, chunked or unfinished bodies, stalled headers.
class RawConnection {
public:
    // Connects from `source` (any 127.x.y.z address reaches the server).
    explicit RawConnection(int port, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // Sends all of it; false once the server has closed the connection.
    bool send(const std::string& data);
    // Tells the server that nothing more comes.
    void finishSending();
    // Everything the server sends until it closes the connection or the time is up.
    std::string receiveUntilClosed(std::chrono::milliseconds within);
    // Whether the server closes the connection within the time (what it sends is dropped).
    bool closedWithin(std::chrono::milliseconds within);

private:
    int fd_ = -1;
};

// The parts of an answer read off the wire.
struct RawAnswer {
    int status = 0;
    std::string head;
    std::string body;
};
RawAnswer parseAnswer(const std::string& wire);

// A whole request; `headers` are extra lines, each ending in \r\n.
std::string rawRequest(const std::string& method, const std::string& path, const std::string& host,
                       const std::string& headers = {}, const std::string& body = {});
// `content` in chunks of `chunkSize` bytes, with the closing empty chunk.
std::string chunked(const std::string& content, size_t chunkSize);
