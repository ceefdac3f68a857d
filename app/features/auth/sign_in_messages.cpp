/*
 * Maps a sign-in or registration failure, carried as an exception_ptr, to the sentence the form
 * shows. Each helper rethrows the pointer inside its own try, either to test the exception's type
 * or to read its what() text, and a null pointer yields nothing. signInFailureMessage tries them
 * in a fixed order, with the typed failures before any text matching.
 */
#include "features/auth/sign_in_messages.h"

#include "core/services/network_error_handler.h"
#include "failure/failure.h"

#include <initializer_list>

namespace auth {

namespace {

QString loweredText(const std::exception_ptr& failure)
{
    // A null pointer would make rethrow_exception undefined, so it is caught here.
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        // Lower-cased so that the word matching is case-insensitive; an exception not derived from
        // std::exception gives empty text, which matches nothing.
        return QString::fromUtf8(error.what()).toLower();
    } catch (...) {
    }
    return {};
}

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        // Substring test: digits match anywhere in the text, including inside a longer number.
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> sessionStorageMessage(const std::exception_ptr& failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const core::SecureStorageUnavailable& unavailable) {
        // Only this exact type and types derived from it are matched; any other exception falls
        // through to nullopt.
        return QString::fromUtf8(unavailable.what());
    } catch (...) {
    }
    return std::nullopt;
}

namespace {
std::optional<QString> serverMessage(const std::exception_ptr& failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const core::ServerMessageFailure& refusal) {
        return QString::fromStdString(refusal.message());
    } catch (...) {
    }
    return std::nullopt;
}
} // namespace

QString signInFailureMessage(const std::exception_ptr& failure)
{
    if (const std::optional<QString> storage = sessionStorageMessage(failure))
        return *storage;
    if (const std::optional<QString> server = serverMessage(failure))
        return *server;
    const QString text = loweredText(failure);
    if (containsAny(text, {"incorrect email or password", "401", "403"}))
        return QStringLiteral("Incorrect email or password. Please check your credentials and try again.");
    if (containsAny(text, {"server error", "500", "502", "503", "504"}))
        return QStringLiteral("Server error occurred. Please try again later.");
    if (core::NetworkErrorHandler::isNetworkError(failure))
        return core::NetworkErrorHandler::getNetworkErrorMessage(failure);
    return core::NetworkErrorHandler::getUserFriendlyErrorMessage(failure);
}

bool isNetworkMessage(const QString& message)
{
    // The shown text is wrapped in a Failure so that the same network test used on real failures
    // can classify it.
    return core::NetworkErrorHandler::isNetworkError(core::Failure(message.toStdString()));
}

} // namespace auth
