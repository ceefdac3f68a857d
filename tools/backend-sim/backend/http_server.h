#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace backend {

struct ConnectionLimits {
    // Time a connection has to deliver its next complete request (headers and body), counted
    // from its start or from the end of its previous answer. Idle connections end with it too.
    std::chrono::milliseconds requestTime{5000};
    // Bytes one request may take on the wire: request line, headers and framed body.
    size_t requestBytes = 0;
    // Connections served at once.
    size_t workers = 32;
};

// Why receiving the current request stopped early.
enum class ReceiveCut { None, TooSlow, TooLarge };

// httplib's server with a time and size budget for receiving each request, so that a client
// that sends slowly, or too much, is cut off instead of holding a worker for long.
class HttpServer : public httplib::Server {
public:
    explicit HttpServer(ConnectionLimits limits);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds to `host` on `port` (0 picks a free one); returns the port, or -1 when it is taken.
    int bindTo(const std::string& host, int port);
    // Stops listening and ends the connections that are waiting for a request.
    void shutdown();

    // For handlers: the connection ends once the current answer is written, because the rest
    // of the request is left unread.
    static void closeAfterAnswer();
    // For handlers: why the current request could not be received whole.
    static ReceiveCut receiveCut();

private:
    // httplib runs each accepted connection through this; it is replaced to apply the budget.
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    int wakeFd_ = -1;  // readable once the server stops
};

}  // namespace backend
