#pragma once

#include <string>
#include <string_view>

namespace backend {

// `text` with control characters and backslashes written as \xNN, so that whatever a client
// puts in a path stays on its one log line.
std::string printable(std::string_view text);

}  // namespace backend
