#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

// What a test TLS server shows the client.
enum class ServerCertificate {
    valid,            // signed by the test authority, for 127.0.0.1
    expired,          // signed by the test authority, for 127.0.0.1, valid until yesterday
    otherName,        // signed by the test authority, for other.example
    selfSigned,       // for 127.0.0.1, signed by itself
    unknownAuthority, // for 127.0.0.1, signed by an authority nobody trusts
};

// The certificate authority that the tests trust, as PEM text; made once per process.
std::string testAuthorityPem();

// A TLS server on 127.0.0.1 at a free port, on its own thread. Every request that arrives
// over a completed handshake is counted and answered 200 with the JSON text [].
class TestTlsServer {
public:
    explicit TestTlsServer(ServerCertificate certificate, bool onlyTls10 = false);
    ~TestTlsServer();
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;

    // "https://127.0.0.1:<port>"
    std::string baseUrl() const;
    std::size_t requestCount() const { return requests_.load(); }

private:
    struct Context;
    void acceptLoop();
    void serve(int socket);

    std::unique_ptr<Context> context_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> requests_{0};
    std::thread thread_;
};

} // namespace testsupport
