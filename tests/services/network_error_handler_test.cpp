/*
 * Checks which failures NetworkErrorHandler counts as network failures and which sentence it shows
 * for each. Every row of the case table runs through two sets of overloads: those taking a stored
 * std::exception_ptr and those taking a caught std::exception reference. Both sets must agree.
 * Separate tests cover getNetworkErrorMessage on failures that are not network ones, and
 * outcomeUnknown.
 */
#include "core/services/network_error_handler.h"
#include "failure/failure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace core;

namespace {

// Sentences are compared character for character, so a wording change in the handler must be
// copied here. kRefused and kClient differ only in their endings.
const char* kNoInternet = "No internet connection. Please check your network settings and try again.";
const char* kRefused = "Unable to connect to the server. Please check your internet connection.";
const char* kConnectionFailed = "Network connection failed. Please check your internet connection and try again.";
const char* kClient = "Unable to connect to the server. Please check your internet connection and try again.";
const char* kTimedOut = "Request timed out. Please check your internet connection and try again.";
const char* kLogIn = "Please log in again to continue.";
const char* kForbidden = "You don't have permission to perform this action.";
const char* kNotFound = "The requested resource was not found.";
const char* kServer = "Server error occurred. Please try again later.";
const char* kInvalid = "Invalid request. Please try again.";
const char* kUnexpected = "An unexpected error occurred. Please try again.";

// One table row. name becomes the gtest case name, and make builds the failure, possibly an empty
// pointer. network is the expected isNetworkError result, and sentence is the expected message.
struct Case {
    const char* name;
    std::function<std::exception_ptr()> make;
    bool network;
    const char* sentence;
};

// Copies args into the lambda and builds a fresh F on each call, so every run gets its own
// exception object.
template <typename F, typename... Args>
std::function<std::exception_ptr()> failure(Args... args)
{
    return [=] { return std::make_exception_ptr(F(args...)); };
}

class Classification : public ::testing::TestWithParam<Case> {};

TEST_P(Classification, GivesTheSentenceForTheFailure)
{
    const Case& c = GetParam();
    const std::exception_ptr error = c.make();
    // getNetworkErrorMessage is checked only for network rows, because for any other failure it
    // gives kNoInternet, as the test further down shows.
    EXPECT_EQ(NetworkErrorHandler::isNetworkError(error), c.network);
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(error).toStdString(), c.sentence);
    if (c.network) {
        EXPECT_EQ(NetworkErrorHandler::getNetworkErrorMessage(error).toStdString(), c.sentence);
    }
    // The reference overloads agree with the stored-failure ones.
    if (!error)
        return;
    // Rethrowing yields the reference that the second set of overloads takes. An empty pointer has
    // already returned, since rethrowing a null exception_ptr is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        EXPECT_EQ(NetworkErrorHandler::isNetworkError(e), c.network);
        EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(e).toStdString(), c.sentence);
    }
}

using std::chrono::seconds;

// Names come from Case::name, so they must stay unique and use only letters, digits and
// underscores. The socket row with code 111 gets kRefused, but code 61 gets kConnectionFailed
// although its text says refused. Code 14011 merely contains 401 yet reads as a request to log in.
// The authentication sentence passes through verbatim, while a missing token gets kUnexpected.
INSTANTIATE_TEST_SUITE_P(
    Failures, Classification,
    ::testing::Values(
        Case{"unknown_host", failure<SocketFailure>(std::string("Failed host lookup"), std::optional<int>(7)), true,
             kNoInternet},
        Case{"refused", failure<SocketFailure>(std::string("Connection refused"), std::optional<int>(111)), true,
             kRefused},
        Case{"socket_without_code", failure<SocketFailure>(std::string("broken pipe"), std::optional<int>()), true,
             kConnectionFailed},
        Case{"socket_code_61", failure<SocketFailure>(std::string("refused (macOS)"), std::optional<int>(61)), true,
             kConnectionFailed},
        Case{"client", failure<HttpClientFailure>(std::string("ClientException: oops")), true, kClient},
        Case{"request_timeout",
             [] { return std::make_exception_ptr(TimeoutFailure(seconds(60), std::string("Future not completed"))); },
             true, kTimedOut},
        Case{"login_timeout",
             [] {
                 // A timeout whose message already is the timeout sentence still maps to
                 // kTimedOut, the same as one with unrelated text.
                 return std::make_exception_ptr(TimeoutFailure(
                     seconds(60),
                     std::string("Request timed out. Please check your internet connection and try again.")));
             },
             true, kTimedOut},
        Case{"message_with_connection", failure<MessageFailure>(std::string("Connection to the hub lost")), true,
             kNoInternet},
        Case{"message_with_unreachable", failure<MessageFailure>(std::string("Host unreachable")), true, kNoInternet},
        // An ended session says so, so that the user signs in again instead of retrying.
        Case{"auth_required", failure<MessageFailure>(std::string("Authentication required. Please log in again.")),
             false, "Authentication required. Please log in again."},
        Case{"no_token", failure<MessageFailure>(std::string("No authentication token found")), false, kUnexpected},
        Case{"server_error_status", failure<MessageFailure>(std::string("Server error: 418")), false, kServer},
        Case{"create_unit_500", failure<MessageFailure>(std::string("Failed to create unit: 500 - oops")), false,
             kServer},
        Case{"invalid_format",
             failure<MessageFailure>(std::string("Invalid response format: devices field is not a list")), false,
             kInvalid},
        Case{"unit_not_found", failure<MessageFailure>(std::string("Unit not found")), false, kNotFound},
        Case{"digits_401", failure<MessageFailure>(std::string("Code 14011")), false, kLogIn},
        Case{"unauthorized_word", failure<MessageFailure>(std::string("Unauthorized")), false, kLogIn},
        Case{"forbidden", failure<MessageFailure>(std::string("Forbidden area")), false, kForbidden},
        Case{"status_403", failure<MessageFailure>(std::string("Request failed: 403")), false, kForbidden},
        Case{"status_404", failure<MessageFailure>(std::string("Request failed: 404")), false, kNotFound},
        Case{"bad_request", failure<MessageFailure>(std::string("Bad Request")), false, kInvalid},
        Case{"format", failure<FormatFailure>(std::string("FormatException: Unexpected character (at character 1)")),
             false, kUnexpected},
        Case{"plain_exception", failure<std::runtime_error>(std::string("something odd")), false, kUnexpected},
        Case{"absent", [] { return std::exception_ptr(); }, false, kUnexpected}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(NetworkErrorHandler, NetworkMessageOfANonNetworkFailureIsTheGeneralOne)
{
    // Gives the general no-internet sentence rather than the specific one that
    // getUserFriendlyErrorMessage would choose.
    EXPECT_EQ(NetworkErrorHandler::getNetworkErrorMessage(MessageFailure("Unit not found")).toStdString(), kNoInternet);
    EXPECT_EQ(NetworkErrorHandler::getNetworkErrorMessage(std::exception_ptr()).toStdString(), kNoInternet);
}

// Whether a failed change may have happened all the same, so that a screen reads the state again.
TEST(NetworkErrorHandler, AnOutcomeIsUnknownOnlyWhenTheRequestMayHaveBeenCarriedOut)
{
    // Only the timeout and the code-less socket failure, a connection closed mid-request, count as
    // unknown. Failures carrying a lookup or refusal code, client failures and message failures
    // all have a known outcome.
    EXPECT_TRUE(outcomeUnknown(TimeoutFailure(std::chrono::seconds(60), std::string("Future not completed"))));
    EXPECT_TRUE(outcomeUnknown(SocketFailure("SocketException: Connection closed, uri=x")));
    EXPECT_FALSE(outcomeUnknown(SocketFailure("SocketException: Connection refused", 111)));
    EXPECT_FALSE(outcomeUnknown(SocketFailure("SocketException: Failed host lookup", 7)));
    EXPECT_FALSE(outcomeUnknown(HttpClientFailure("ClientException: the request was dropped")));
    EXPECT_FALSE(outcomeUnknown(MessageFailure("Failed to toggle device")));
    EXPECT_FALSE(outcomeUnknown(MessageFailure("Authentication required. Please log in again.")));
}

} // namespace
