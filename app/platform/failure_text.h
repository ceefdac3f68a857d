#pragma once

#include <QString>

#include <exception>

namespace platform {

// A failure's text as a screen may show it: a platform failure becomes a plain sentence
// (its code and message are for the logs), any other failure keeps its own text.
QString failureText(const std::exception& failure);

} // namespace platform
