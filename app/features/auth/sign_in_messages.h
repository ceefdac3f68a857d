#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace auth {

// The failure's own sentence when the system's secure storage could not keep the new session;
// sign-in and registration show it as it is, since it says what the user can do.
std::optional<QString> sessionStorageMessage(const std::exception_ptr& failure);

// The sentence that the sign-in screen shows for a failed sign-in: the secure storage's own
// sentence when it could not keep the session, the server's own message when it wrote one
// for the user (too many tries: how long to wait), then wrong credentials and
// server errors are recognised by words and status digits anywhere in the failure's text
// (before the network test), then the network and general sentences of NetworkErrorHandler.
QString signInFailureMessage(const std::exception_ptr& failure);

// Whether an error message reads as a network problem (the orange error box).
bool isNetworkMessage(const QString& message);

} // namespace auth
