#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>

namespace core {

// Base of every failure that an operation raises; what() is the text that screens and the
// error classifier read.
class Failure : public std::exception {
public:
    explicit Failure(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// The system's own refusals: "Exception: " followed by the message.
class MessageFailure : public Failure {
public:
    explicit MessageFailure(std::string message) : Failure("Exception: " + message), message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A refusal whose message the server wrote for the user (how long to wait before signing in
// again, say); shown as it stands.
class ServerMessageFailure : public MessageFailure {
public:
    using MessageFailure::MessageFailure;
};

// No complete answer within the limit.
class TimeoutFailure : public Failure {
public:
    TimeoutFailure(std::chrono::milliseconds limit, std::optional<std::string> message)
        : Failure(describe(limit, message)), limit_(limit), message_(std::move(message))
    {
    }
    std::chrono::milliseconds limit() const noexcept { return limit_; }
    const std::optional<std::string>& message() const noexcept { return message_; }

    // "TimeoutException after 0:01:00.000000: <message>", the limit written as
    // hours:minutes:seconds.microseconds.
    static std::string describe(std::chrono::milliseconds limit, const std::optional<std::string>& message);

private:
    std::chrono::milliseconds limit_;
    std::optional<std::string> message_;
};

// The connection cannot be made or breaks; carries the OS error code when there is one.
class SocketFailure : public Failure {
public:
    explicit SocketFailure(std::string description, std::optional<int> osErrorCode = std::nullopt)
        : Failure(std::move(description)), osErrorCode_(osErrorCode)
    {
    }
    std::optional<int> osErrorCode() const noexcept { return osErrorCode_; }

private:
    std::optional<int> osErrorCode_;
};

// Any other transport error of the HTTP client.
class HttpClientFailure : public Failure {
public:
    using Failure::Failure;
};

// A secure connection that was refused before anything was sent, for the cause named.
class TlsFailure : public HttpClientFailure {
public:
    enum class Cause {
        untrusted,   // the server's certificate is signed by nobody trusted, or by itself
        expired,     // the server's certificate has expired
        otherName,   // the server's certificate is for another name
        oldProtocol, // the server speaks only a protocol version too old to be safe
    };
    TlsFailure(std::string description, Cause cause) : HttpClientFailure(std::move(description)), cause_(cause) {}
    Cause cause() const noexcept { return cause_; }

private:
    Cause cause_;
};

// A body that must be JSON is not.
class FormatFailure : public Failure {
public:
    using Failure::Failure;
};

// A JSON value has the wrong type where the reader requires one.
class TypeFailure : public Failure {
public:
    using Failure::Failure;
};

// An error reply of a platform channel (secure store, preferences, Bluetooth, ...).
class PlatformFailure : public Failure {
public:
    PlatformFailure(std::string code, std::string message)
        : Failure("PlatformException(" + code + ", " + message + ")"), code_(std::move(code)),
          message_(std::move(message))
    {
    }
    const std::string& code() const noexcept { return code_; }
    const std::string& message() const noexcept { return message_; }

private:
    std::string code_;
    std::string message_;
};

// The system's secure storage, where the session is kept, cannot be reached; its text is the
// sentence the sign-in and registration screens show.
class SecureStorageUnavailable : public Failure {
public:
    SecureStorageUnavailable()
        : Failure("The system's secure storage is not available, so you cannot stay signed in. It is provided by "
                  "GNOME Keyring or another Secret Service: start one, then sign in again.")
    {
    }
};

} // namespace core
