#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <memory>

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
// that sends slowly, or too much, is cut off. Requests are awaited on one thread and served by
// the workers once they have arrived, so slow clients hold no worker while they send.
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
    struct Connection;
    class Waiting;

    // httplib runs each accepted connection through this; it is replaced to apply the budget
    // and hand the connection to the waiting thread.
    bool process_and_close_socket(socket_t sock) override;
    // Serves the request that has arrived on `connection`, then waits for its next one.
    void serve(const std::shared_ptr<Connection>& connection);

    ConnectionLimits limits_;
    int wakeFd_ = -1; // readable once the server stops
    std::unique_ptr<httplib::ThreadPool> workers_;
    std::unique_ptr<Waiting> waiting_;
};

} // namespace backend
