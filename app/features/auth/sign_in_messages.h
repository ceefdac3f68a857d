#pragma once

#include <QString>

#include <exception>

namespace auth {

// The sentence that the sign-in screen shows for a failed sign-in: wrong credentials and
// server errors are recognised by words and status digits anywhere in the failure's text
// (before the network test), then the network and general sentences of NetworkErrorHandler.
QString signInFailureMessage(const std::exception_ptr& failure);

// Whether an error message reads as a network problem (the orange error box).
bool isNetworkMessage(const QString& message);

} // namespace auth
