/*
 * Runs a loopback HTTPS endpoint on a background thread, with a certificate chosen either to pass
 * a client's checks or to fail them in one particular way. Certificates and keys are made in
 * memory with OpenSSL. One test authority per process signs the valid, expired and wrong-name
 * certificates, while the self-signed and unknown-authority cases are signed by other keys. The
 * constructor builds the SSL context, binds a free port and starts acceptLoop(); the destructor
 * wakes that loop through a pipe and joins it. Connections are served one at a time, and each gets
 * a fixed JSON reply once its request head arrives.
 */
#include "tls_server/test_tls_server.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

// Seconds in a day. Validity is set as offsets in seconds from the current time, so -kDay means
// one day ago.
constexpr long kDay = 24 * 60 * 60;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// Every setup failure throws, so a broken fixture fails the test at construction instead of
// serving something unexpected.
void require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test TLS server: ") + what);
}

Key newKey()
{
    // A fresh P-256 key per call, so the server certificate and each authority get their own key.
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "no key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context names the signer as issuer; for a self-signed certificate, that is the
    // certificate itself.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "bad extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for the key, signed by the issuer (itself when there is none).
Certificate newCertificate(EVP_PKEY* key, const char* commonName, const char* altName, bool authority, long validFrom,
                           long validUntil, X509* issuer, EVP_PKEY* issuerKey)
{
    // A process-wide counter gives each certificate made here its own serial number.
    static long serial = 1;
    Certificate certificate(X509_new());
    X509* x = certificate.get();
    // Version field value 2 means X.509 v3, which the extensions need.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x), validFrom);
    X509_gmtime_adj(X509_getm_notAfter(x), validUntil);
    X509_set_pubkey(x, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : X509_get_subject_name(x));
    X509* signer = issuer ? issuer : x;
    // Authorities carry CA:TRUE and certificate-signing usage. Leaf certificates carry CA:FALSE
    // and the subject alternative name that clients match the host against, so altName may be null
    // only for an authority.
    if (authority) {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, signer, NID_subject_alt_name, altName);
    }
    // With no issuer key, the certificate signs itself with its own key.
    require(X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "cannot sign");
    return certificate;
}

struct Authority {
    Key key;
    Certificate certificate;
};

Authority newAuthority(const char* name)
{
    Key key = newKey();
    Certificate certificate = newCertificate(key.get(), name, nullptr, true, -kDay, 30 * kDay, nullptr, nullptr);
    return {std::move(key), std::move(certificate)};
}

const Authority& trustedAuthority()
{
    // Built on first use and kept for the whole process, so every server and testAuthorityPem()
    // share one authority.
    static const Authority authority = newAuthority("Draviks Test Authority");
    return authority;
}

} // namespace

std::string testAuthorityPem()
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, trustedAuthority().certificate.get());
    char* data = nullptr;
    // The memory BIO's data is not null-terminated, so its length is read before copying.
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, std::size_t(length));
    BIO_free(bio);
    return pem;
}

struct TestTlsServer::Context {
    SSL_CTX* ssl = nullptr;
    ~Context() { SSL_CTX_free(ssl); }
};

TestTlsServer::TestTlsServer(ServerCertificate kind, bool onlyTls10) : context_(std::make_unique<Context>())
{
    const Authority& trusted = trustedAuthority();
    Key key = newKey();
    Certificate certificate;
    switch (kind) {
    case ServerCertificate::valid:
        // Valid from a day ago for thirty days, and named by an IP alternative name for the
        // loopback address that baseUrl() uses.
        certificate = newCertificate(key.get(), "127.0.0.1", "IP:127.0.0.1", false, -kDay, 30 * kDay,
                                     trusted.certificate.get(), trusted.key.get());
        break;
    case ServerCertificate::expired:
        // Valid from thirty days ago until one day ago.
        certificate = newCertificate(key.get(), "127.0.0.1", "IP:127.0.0.1", false, -30 * kDay, -kDay,
                                     trusted.certificate.get(), trusted.key.get());
        break;
    case ServerCertificate::otherName:
        certificate = newCertificate(key.get(), "other.example", "DNS:other.example", false, -kDay, 30 * kDay,
                                     trusted.certificate.get(), trusted.key.get());
        break;
    case ServerCertificate::selfSigned:
        certificate = newCertificate(key.get(), "127.0.0.1", "IP:127.0.0.1", false, -kDay, 30 * kDay, nullptr, nullptr);
        break;
    case ServerCertificate::unknownAuthority: {
        // This authority lives only inside this block and is never exposed, so no client can trust
        // it.
        const Authority unknown = newAuthority("Nobody's Authority");
        certificate = newCertificate(key.get(), "127.0.0.1", "IP:127.0.0.1", false, -kDay, 30 * kDay,
                                     unknown.certificate.get(), unknown.key.get());
        break;
    }
    }

    context_->ssl = SSL_CTX_new(TLS_server_method());
    require(context_->ssl != nullptr, "no context");
    require(SSL_CTX_use_certificate(context_->ssl, certificate.get()) == 1, "certificate refused");
    require(SSL_CTX_use_PrivateKey(context_->ssl, key.get()) == 1, "key refused");
    // Both version bounds pin the handshake to TLS 1.0 alone.
    if (onlyTls10) {
        // What an old device's server still speaks; this OpenSSL allows it only at level 0.
        SSL_CTX_set_security_level(context_->ssl, 0);
        SSL_CTX_set_cipher_list(context_->ssl, "DEFAULT:@SECLEVEL=0");
        SSL_CTX_set_min_proto_version(context_->ssl, TLS1_VERSION);
        SSL_CTX_set_max_proto_version(context_->ssl, TLS1_VERSION);
    }

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    require(listener_ >= 0, "no socket");
    // Port zero lets the system pick a free port, which getsockname then reports.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    require(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(listener_, 16) == 0,
            "cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The pipe's read end is polled alongside the listener, so the destructor can wake a poll that
    // waits with no time-out.
    require(::pipe(wake_) == 0, "no pipe");
    thread_ = std::thread([this] { acceptLoop(); });
}

TestTlsServer::~TestTlsServer()
{
    // Set before the wake byte, so the loop sees it when poll returns.
    stopping_ = true;
    const char stop = 's';
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string TestTlsServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

void TestTlsServer::acceptLoop()
{
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A wake from the pipe alone leaves POLLIN unset on the listener, so the loop goes back
        // and checks stopping_.
        if (::poll(fds, 2, -1) <= 0 || !(fds[0].revents & POLLIN))
            continue;
        const int socket = ::accept(listener_, nullptr, nullptr);
        // Serving inline means one client at a time; a slow client delays the next until its read
        // times out.
        if (socket >= 0)
            serve(socket);
    }
}

void TestTlsServer::serve(int socket)
{
    // A client that stops half-way does not hold the server for good.
    const timeval limit{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_->ssl);
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) == 1) {
        std::string head;
        char chunk[1024];
        // Reads until the blank line that ends the headers; any body is ignored.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int got = SSL_read(ssl, chunk, sizeof chunk);
            if (got <= 0)
                break;
            head.append(chunk, std::size_t(got));
        }
        // Only complete request heads are counted, so a handshake that succeeds but then stops
        // sending is not counted.
        if (head.find("\r\n\r\n") != std::string::npos) {
            ++requests_;
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n[]";
            SSL_write(ssl, answer.data(), int(answer.size()));
        }
        SSL_shutdown(ssl);
    }
    // Clears OpenSSL's per-thread error queue, so a failed handshake leaves nothing behind for the
    // next connection.
    ERR_clear_error();
    SSL_free(ssl);
    ::close(socket);
}

} // namespace testsupport
