#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/time_text.h"

namespace backend {

struct Options {
    // 0 picks a free port.
    int port = 0;
    // Where the state is kept between runs; without one it lives in memory only.
    std::optional<std::filesystem::path> dataFile;
    // Seeds the demo data when there is no saved state (no file, or an empty one).
    bool demo = false;
    // PBKDF2 rounds for new password hashes; stored hashes keep their own count.
    int passwordIterations = 600000;
    // How often due reminders are run; they are also run before every request.
    // Zero runs them only before requests.
    std::chrono::milliseconds tickInterval{1000};
    // How long a sign-in stays valid.
    std::chrono::milliseconds sessionLifetime = std::chrono::hours(24);
    // How long a connection may take to deliver a whole request (headers and body), counted
    // from its start or its previous answer; a slower one is cut off.
    std::chrono::milliseconds requestTimeout{5000};
    // Connections served at once.
    size_t workers = 32;
    // Threads for password hashing and checks, and how many such requests may wait for one;
    // past that a request that needs password work answers 503.
    size_t passwordThreads = 2;
    size_t passwordBacklog = 8;
    // The time source; empty means the system clock.
    std::function<TimePoint()> clock;
    // Receives one line per answer ("GET /api/devices 200") and failures to save; control
    // characters of the path are escaped. Bodies, headers and query values are never passed on.
    std::function<void(const std::string&)> log;
};

// The stand-in backend, serving the REST API on 127.0.0.1 only.
//
//     backend::Server server(options);
//     int port = server.start();
//     ...
//     server.stop();
class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads or seeds the state, binds the port and serves on background threads; returns the
    // port. Throws std::runtime_error when the state file cannot be read or the port is taken.
    int start();
    // Stops serving and waits for the threads. Safe to call more than once.
    void stop();
    int port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace backend
