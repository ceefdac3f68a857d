/*
 * Sorts a caught failure into network or other, and picks one sentence for the user. The public
 * methods take either a std::exception or an exception_ptr; withFailure rethrows the pointer to
 * reach the std::exception inside, and passes null for an empty or foreign failure. isNetwork
 * decides first by kind (SocketFailure, HttpClientFailure) and then by words in the lowered what()
 * text. networkMessage and userFriendlyMessage then test in a fixed order, so the first match
 * wins. outcomeUnknown and loadFailureTitle build on the same tests.
 */
#include "core/services/network_error_handler.h"

#include "failure/failure.h"

#include <initializer_list>

namespace core {

namespace {

const QString kNoInternet = QStringLiteral("No internet connection. Please check your network settings and try again.");

QString loweredText(const std::exception* error)
{
    // With a null failure the text is empty, so every word test after this fails.
    return error ? QString::fromUtf8(error->what()).toLower() : QString();
}

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool isNetwork(const std::exception* error)
{
    if (!error)
        return false;
    if (dynamic_cast<const SocketFailure*>(error) || dynamic_cast<const HttpClientFailure*>(error))
        return true;
    // For example, "Connection reset by peer" lowers to text containing "connection" and counts as
    // a network error whatever its kind.
    return containsAny(loweredText(error), {"network", "connection", "timeout", "unreachable", "no internet"});
}

QString tlsMessage(TlsFailure::Cause cause)
{
    switch (cause) {
    case TlsFailure::Cause::untrusted:
        return QStringLiteral("The server's certificate is not trusted, so no secure connection was made.");
    case TlsFailure::Cause::expired:
        return QStringLiteral("The server's certificate has expired, so no secure connection was made.");
    case TlsFailure::Cause::otherName:
        return QStringLiteral("The server's certificate is for another name, so no secure connection was made.");
    case TlsFailure::Cause::oldProtocol:
        return QStringLiteral("The server's security protocol is too old, so no secure connection was made.");
    }
    // Reached only for a cause value outside the four handled above; it gives an empty sentence.
    return {};
}

QString networkMessage(const std::exception* error)
{
    // A refused secure connection says why: checking the connection would not help.
    if (const auto* tls = dynamic_cast<const TlsFailure*>(error))
        return tlsMessage(tls->cause());
    if (const auto* socket = dynamic_cast<const SocketFailure*>(error)) {
        // Socket code 7 gets the no-internet sentence and 111 the unable-to-connect one; every
        // other code gets the generic connection sentence.
        if (socket->osErrorCode() == 7)
            return kNoInternet;
        if (socket->osErrorCode() == 111)
            return QStringLiteral("Unable to connect to the server. Please check your internet connection.");
        return QStringLiteral("Network connection failed. Please check your internet connection and try again.");
    }
    if (dynamic_cast<const HttpClientFailure*>(error))
        return QStringLiteral("Unable to connect to the server. Please check your internet connection and try again.");
    // A network error found only by its words, without "timeout" (such as "network unreachable"),
    // ends at kNoInternet, as does a null failure.
    if (loweredText(error).contains(QLatin1String("timeout")))
        return QStringLiteral("Request timed out. Please check your internet connection and try again.");
    return kNoInternet;
}

QString userFriendlyMessage(const std::exception* error)
{
    // Network checks run first, so "connection timeout 500" gets a network sentence, not the
    // server-error one.
    if (isNetwork(error))
        return networkMessage(error);
    const QString text = loweredText(error);
    // "An unexpected error" would leave the user retrying for good; this says the way out.
    if (text.contains(NetworkErrorHandler::authenticationRequired().toLower()))
        return NetworkErrorHandler::authenticationRequired();
    // Checked in order: "forbidden: invalid token" stops at the permission sentence before
    // "invalid" is reached.
    if (containsAny(text, {"unauthorized", "401"}))
        return QStringLiteral("Please log in again to continue.");
    if (containsAny(text, {"forbidden", "403"}))
        return QStringLiteral("You don't have permission to perform this action.");
    if (containsAny(text, {"not found", "404"}))
        return QStringLiteral("The requested resource was not found.");
    if (containsAny(text, {"server error", "500"}))
        return QStringLiteral("Server error occurred. Please try again later.");
    if (containsAny(text, {"invalid", "bad request"}))
        return QStringLiteral("Invalid request. Please try again.");
    return QStringLiteral("An unexpected error occurred. Please try again.");
}

// Calls fn with the failure inside the pointer, or with null when it is empty or not a
// std::exception (such a failure has no text).
template <typename Fn>
auto withFailure(const std::exception_ptr& pointer, Fn fn)
{
    // An empty pointer skips the rethrow and goes straight to fn(nullptr).
    if (pointer) {
        try {
            std::rethrow_exception(pointer);
        } catch (const std::exception& error) {
            // fn runs inside the handler because the caught object lives only until the handler
            // ends.
            return fn(&error);
        } catch (...) {
        }
    }
    // Also reached when the failure is not a std::exception, since catch (...) swallows it.
    return fn(nullptr);
}

} // namespace

QString NetworkErrorHandler::authenticationRequired()
{
    return QStringLiteral("Authentication required. Please log in again.");
}

bool NetworkErrorHandler::isNetworkError(const std::exception& error) { return isNetwork(&error); }
bool NetworkErrorHandler::isNetworkError(const std::exception_ptr& error) { return withFailure(error, isNetwork); }

QString NetworkErrorHandler::getNetworkErrorMessage(const std::exception& error) { return networkMessage(&error); }
QString NetworkErrorHandler::getNetworkErrorMessage(const std::exception_ptr& error)
{
    return withFailure(error, networkMessage);
}

QString NetworkErrorHandler::getUserFriendlyErrorMessage(const std::exception& error)
{
    return userFriendlyMessage(&error);
}
QString NetworkErrorHandler::getUserFriendlyErrorMessage(const std::exception_ptr& error)
{
    return withFailure(error, userFriendlyMessage);
}

bool outcomeUnknown(const std::exception& error)
{
    // A timeout counts as unknown whatever its text says.
    if (dynamic_cast<const TimeoutFailure*>(&error))
        return true;
    const auto* socket = dynamic_cast<const SocketFailure*>(&error);
    // Every other socket failure counts as unknown; any non-socket, non-timeout kind, such as
    // HttpClientFailure, gives false.
    return socket && socket->osErrorCode() != 111 && socket->osErrorCode() != 7;
}

QString loadFailureTitle(const std::optional<QString>& message, const QString& otherwise)
{
    if (!message)
        return {};
    // The kept text is wrapped in a Failure so that the same isNetworkError tests judge it.
    return NetworkErrorHandler::isNetworkError(Failure(message->toStdString()))
               ? QStringLiteral("No Internet Connection")
               : otherwise;
}

} // namespace core
