/*
 * Table test of auth::signInFailureMessage. Each case makes a fresh exception of one core failure
 * type, hands it over as an exception_ptr, and checks the message chosen and whether
 * auth::isNetworkMessage reads that message as a network one. The rows encode the rule order: the
 * server's own text first, then the status-digit rules, then the network failures, then a generic
 * fallback.
 */
#include "features/auth/sign_in_messages.h"

#include "failure/failure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

// Shared texts of the cases that end on the same message.
const char* const kIncorrect = "Incorrect email or password. Please check your credentials and try again.";
const char* const kServer = "Server error occurred. Please try again later.";

struct MessageCase {
    const char* name;
    std::function<std::exception_ptr()> failure;
    const char* message;
    // Derived from the message text alone through isNetworkMessage, not from the failure's type.
    bool network; // how the error box shows the message
};

// Found by argument-dependent lookup, so gtest prints a case by its name instead of its bytes.
void PrintTo(const MessageCase& value, std::ostream* out) { *out << value.name; }

// Captures the constructor arguments by value and builds the failure only when the factory runs,
// e.g. failureOf<core::SocketFailure>(text, std::optional<int>(111)).
template <typename Failure, typename... Args>
std::function<std::exception_ptr()> failureOf(Args... args)
{
    return [=] { return std::make_exception_ptr(Failure(args...)); };
}

class SignInMessagesTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SignInMessagesTest, PicksTheFirstMatchingRule)
{
    // The factory runs here, so every test run gets its own exception.
    const QString message = auth::signInFailureMessage(GetParam().failure());
    EXPECT_EQ(message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(auth::isNetworkMessage(message), GetParam().network);
}

// A 403 anywhere in a plain message reads as refused credentials, like the server's own refusal
// text.
INSTANTIATE_TEST_SUITE_P(
    Failures, SignInMessagesTest,
    ::testing::Values(
        MessageCase{"refusedCredentials", failureOf<core::MessageFailure>(std::string("Incorrect email or password")),
                    kIncorrect, false},
        MessageCase{"status403Anywhere", failureOf<core::MessageFailure>(std::string("Server error: 403")), kIncorrect,
                    false},
        // The server's own words come before the digit rules: 500 seconds is no server error.
        MessageCase{
            "lockedOut",
            failureOf<core::ServerMessageFailure>(std::string("Too many failed sign-ins. Try again in 500 seconds.")),
            "Too many failed sign-ins. Try again in 500 seconds.", false},
        MessageCase{"serverStatus", failureOf<core::MessageFailure>(std::string("Server error: 201")), kServer, false},
        // The digit rules come before the network test: a refused port 15040 reads as a server error.
        MessageCase{"portWith504",
                    failureOf<core::SocketFailure>(
                        std::string("SocketException: Connection refused (OS Error: "
                                    "Connection refused, errno = 111), uri=http://127.0.0.1:15040/api/login"),
                        std::optional<int>(111)),
                    kServer, false},
        MessageCase{"refused",
                    failureOf<core::SocketFailure>(
                        std::string("SocketException: Connection refused (OS Error: "
                                    "Connection refused, errno = 111), uri=http://127.0.0.1:39871/api/login"),
                        std::optional<int>(111)),
                    "Unable to connect to the server. Please check your internet connection.", true},
        MessageCase{
            "timedOut",
            failureOf<core::TimeoutFailure>(
                std::chrono::milliseconds(60000),
                std::optional<std::string>("Request timed out. Please check your internet connection and try again.")),
            "Request timed out. Please check your internet connection and try again.", true},
        MessageCase{"clientFailure", failureOf<core::HttpClientFailure>(std::string("ClientException: reset, uri=x")),
                    "Unable to connect to the server. Please check your internet connection and try again.", true},
        MessageCase{"badJson", failureOf<core::FormatFailure>(std::string("FormatException: Unexpected character")),
                    "An unexpected error occurred. Please try again.", false},
        MessageCase{"missingToken",
                    failureOf<core::TypeFailure>(std::string("type 'Null' is not a subtype of type 'String'")),
                    "An unexpected error occurred. Please try again.", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
