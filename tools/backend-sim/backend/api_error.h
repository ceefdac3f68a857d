#pragma once

#include <stdexcept>
#include <string>

namespace backend {

// A refused request: the status and the text that goes out as {"message": ...}.
struct ApiError : std::runtime_error {
    ApiError(int status, const std::string& message) : std::runtime_error(message), status(status) {}
    int status;
};

} // namespace backend
