#pragma once

#include <string>
#include <string_view>

namespace backend {

// `text` with control characters, backslashes and the characters that reorder or break the
// text around them (bidirectional overrides, C1 controls, line separators) written as \xNN
// byte by byte, so that whatever a client puts in a path stays on its one log line and reads
// in the order it was sent.
std::string printable(std::string_view text);

} // namespace backend
