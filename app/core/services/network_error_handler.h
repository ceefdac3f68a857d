#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace core {

// Turns a caught failure into one short sentence for the user, and tells network failures
// (no connection, refused, timed out) from the others. Works only on the failure's kind and
// on words in its text. An absent failure (null pointer) is not a network error.
class NetworkErrorHandler {
public:
    static bool isNetworkError(const std::exception& error);
    static bool isNetworkError(const std::exception_ptr& error);

    // One of the five network sentences.
    static QString getNetworkErrorMessage(const std::exception& error);
    static QString getNetworkErrorMessage(const std::exception_ptr& error);

    // The sentence of an ended session (a 401 answer), which tells the user what to do.
    static QString authenticationRequired();

    // One of the eleven sentences, or that of an ended session.
    static QString getUserFriendlyErrorMessage(const std::exception& error);
    static QString getUserFriendlyErrorMessage(const std::exception_ptr& error);
};

// Whether a failed change may have been carried out all the same: no answer came in time, or
// the connection broke after the request went out. A refused connection or an unknown host
// sent nothing, and a refusal is an answer.
bool outcomeUnknown(const std::exception& error);

// The title of a screen's full-page load failure for the message it keeps: "No Internet
// Connection" for a network error, the screen's own title otherwise; empty for no message.
QString loadFailureTitle(const std::optional<QString>& message, const QString& otherwise);

} // namespace core
